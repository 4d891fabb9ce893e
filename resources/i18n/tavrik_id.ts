<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Jendela log</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Keluaran ke jendela</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Keluaran ke berkas</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Keluaran ke Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Hapus log</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>Perangkat belum terhubung, suara belum dapat digunakan</translation>
    </message>
</context>
</TS>

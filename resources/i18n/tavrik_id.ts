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
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>Gagal terhubung ke layanan pengenalan suara</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Sepertinya Anda tidak berbicara atau menekan tombol terlalu singkat</translation>
    </message>
</context>
</TS>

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
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>Tidak dapat terhubung ke layanan pengenalan suara</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>Layanan pengenalan suara belum dikonfigurasi</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>Koneksi ke layanan pengenalan suara terputus</translation>
    </message>
</context>
</TS>

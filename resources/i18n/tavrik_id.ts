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
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>Layanan pengenalan teks belum dikonfigurasi</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>Tidak dapat membaca file gambar</translation>
    </message>
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>Permintaan pengenalan teks gagal (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>Balasan layanan pengenalan teks tidak dapat dibaca</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>Layanan pengenalan teks melaporkan kesalahan (%1): %2</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id" sourcelanguage="zh_CN">
<context>
    <name>LanguageListWidget</name>
    <message>
        <source>语音识别</source>
        <translation>Pengenalan Suara</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan Suara</translation>
    </message>
    <message>
        <source>截图识别</source>
        <translation>Pengenalan Tangkapan Layar</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>Terjemahan Tangkapan Layar</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>Pengenalan Teks Terpilih</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Terjemahan Teks Terpilih</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Pengaturan Tombol</translation>
    </message>
</context>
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
    <name>SearchButton</name>
    <message>
        <source>语音识别语种</source>
        <translation>Bahasa pengenalan suara</translation>
    </message>
    <message>
        <source>语音翻译语种</source>
        <translation>Bahasa terjemahan suara</translation>
    </message>
    <message>
        <source>截图识别语种</source>
        <translation>Bahasa pengenalan tangkapan layar</translation>
    </message>
    <message>
        <source>截图翻译语种</source>
        <translation>Bahasa terjemahan tangkapan layar</translation>
    </message>
    <message>
        <source>划词识别语种</source>
        <translation>Bahasa teks terpilih</translation>
    </message>
    <message>
        <source>划词翻译语种</source>
        <translation>Bahasa terjemahan teks terpilih</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Pengaturan</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>ログウィンドウ</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>ウィンドウに出力</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>ファイルに出力</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Debugに出力</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>ログを消去</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>デバイスがまだ通信していないため、音声を使用できません</translation>
    </message>
</context>
</TS>

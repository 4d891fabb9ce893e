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
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>音声認識サービスに接続できませんでした</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>発話がなかったか、キーを押す時間が短すぎたようです</translation>
    </message>
</context>
</TS>

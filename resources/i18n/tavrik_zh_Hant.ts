<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>日誌視窗</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>輸出至視窗</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>輸出至檔案</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>輸出至Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>清除日誌</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>語音辨識服務連線失敗</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>您好像沒有說話或者按鍵時間過短</translation>
    </message>
</context>
</TS>

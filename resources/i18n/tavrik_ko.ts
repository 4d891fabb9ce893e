<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>로그 창</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>창으로 출력</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>파일로 출력</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Debug로 출력</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>로그 지우기</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>음성 인식 서비스에 연결하지 못했습니다</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>말씀하지 않으셨거나 키를 너무 짧게 누르신 것 같습니다</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Cửa sổ nhật ký</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Xuất ra cửa sổ</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Xuất ra tệp</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Xuất ra Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Xóa nhật ký</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>Không kết nối được với dịch vụ nhận dạng giọng nói</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Có vẻ bạn chưa nói gì hoặc giữ phím quá ngắn</translation>
    </message>
</context>
</TS>

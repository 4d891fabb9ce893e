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
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>Không thể kết nối với dịch vụ nhận dạng giọng nói</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>Dịch vụ nhận dạng giọng nói chưa được cấu hình</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>Kết nối với dịch vụ nhận dạng giọng nói bị gián đoạn</translation>
    </message>
</context>
</TS>

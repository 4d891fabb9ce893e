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
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>Dịch vụ nhận dạng văn bản chưa được cấu hình</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>Không thể đọc tệp hình ảnh</translation>
    </message>
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>Yêu cầu nhận dạng văn bản thất bại (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>Không thể đọc phản hồi của dịch vụ nhận dạng văn bản</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>Dịch vụ nhận dạng văn bản báo lỗi (%1): %2</translation>
    </message>
</context>
</TS>

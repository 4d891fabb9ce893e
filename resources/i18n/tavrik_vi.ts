<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="zh_CN">
<context>
    <name>AiSetting</name>
    <message>
        <source>智能设置</source>
        <translation>Cài đặt thông minh</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>切换模式需要手动重新连接设备</source>
        <translation>Chuyển chế độ cần kết nối lại thiết bị thủ công</translation>
    </message>
    <message>
        <source>调试信息</source>
        <translation>Thông tin gỡ lỗi</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Kết nối thiết bị</translation>
    </message>
    <message>
        <source>设备已经连接，自动断开当前模式</source>
        <translation>Thiết bị đã kết nối, tự động ngắt chế độ hiện tại</translation>
    </message>
    <message>
        <source>查询设备信息</source>
        <translation>Truy vấn thông tin thiết bị</translation>
    </message>
    <message>
        <source>日志窗口</source>
        <translation>Cửa sổ nhật ký</translation>
    </message>
    <message>
        <source>滚轮弹开</source>
        <translation>Bật cuộn tự do</translation>
    </message>
    <message>
        <source>滚轮弹关</source>
        <translation>Tắt cuộn tự do</translation>
    </message>
    <message>
        <source>开启录音</source>
        <translation>Bắt đầu ghi âm</translation>
    </message>
    <message>
        <source>停止录音</source>
        <translation>Dừng ghi âm</translation>
    </message>
    <message>
        <source>播放录音</source>
        <translation>Phát bản ghi</translation>
    </message>
    <message>
        <source>解码数据</source>
        <translation>Giải mã dữ liệu</translation>
    </message>
    <message>
        <source>测试会议纪要</source>
        <translation>Thử biên bản cuộc họp</translation>
    </message>
    <message>
        <source>音频文件测试</source>
        <translation>Thử tệp âm thanh</translation>
    </message>
    <message>
        <source>语音听写</source>
        <translation>Đọc chính tả</translation>
    </message>
    <message>
        <source>松开语音听写</source>
        <translation>Thả đọc chính tả</translation>
    </message>
    <message>
        <source>翻译听写</source>
        <translation>Đọc chính tả có dịch</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Dịch giọng nói</translation>
    </message>
    <message>
        <source>松开翻译听写</source>
        <translation>Thả đọc chính tả có dịch</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Văn bản nhận dạng</translation>
    </message>
    <message>
        <source>按键测试</source>
        <translation>Kiểm tra phím</translation>
    </message>
    <message>
        <source>按键信息</source>
        <translation>Thông tin phím</translation>
    </message>
    <message>
        <source>日志写入文件</source>
        <translation>Ghi nhật ký vào tệp</translation>
    </message>
    <message>
        <source>鼠标型号：%1;连接模式：%2;sn: %3; 电量：%4; 固件版本：%5; DPI：%6; 滚轮开关：%7</source>
        <translation>Mẫu chuột: %1; kết nối: %2; sn: %3; pin: %4; firmware: %5; DPI: %6; con lăn: %7</translation>
    </message>
    <message>
        <source>设备未答复，请重新连接</source>
        <translation>Thiết bị không phản hồi, vui lòng kết nối lại</translation>
    </message>
    <message>
        <source>设备连接中</source>
        <translation>Đang kết nối thiết bị</translation>
    </message>
    <message>
        <source>设备关闭了</source>
        <translation>Thiết bị đã đóng</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Ngắt kết nối</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>语音输入</source>
        <translation>Nhập bằng giọng nói</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Dịch giọng nói</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Tìm kiếm bằng giọng nói</translation>
    </message>
    <message>
        <source>AI语音助手</source>
        <translation>Trợ lý giọng nói AI</translation>
    </message>
    <message>
        <source>微软语音识别服务不可用</source>
        <translation>Dịch vụ nhận dạng giọng nói của Microsoft không khả dụng</translation>
    </message>
    <message>
        <source>会议转写服务不可用</source>
        <translation>Dịch vụ chép lời cuộc họp không khả dụng</translation>
    </message>
    <message>
        <source>识别文字为空</source>
        <translation>Không nhận dạng được văn bản</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>云指令设置</source>
        <translation>Lệnh đám mây</translation>
    </message>
</context>
<context>
    <name>LanguageListWidget</name>
    <message>
        <source>语音识别</source>
        <translation>Nhận dạng giọng nói</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Dịch giọng nói</translation>
    </message>
    <message>
        <source>截图识别</source>
        <translation>Nhận dạng ảnh chụp màn hình</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>Dịch ảnh chụp màn hình</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>Nhận dạng văn bản đã chọn</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Dịch văn bản đã chọn</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Cài đặt phím</translation>
    </message>
</context>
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
    <name>MainWindow</name>
    <message>
        <source>智能设置</source>
        <translation>Cài đặt thông minh</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>Cài đặt chuột</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>Cài đặt dịch</translation>
    </message>
    <message>
        <source>云指令设置</source>
        <translation>Lệnh đám mây</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Cài đặt phần mềm</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>Hướng dẫn sử dụng</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>Điều hướng AI</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Biên bản cuộc họp</translation>
    </message>
    <message>
        <source>打开设置面板</source>
        <translation>Mở bảng cài đặt</translation>
    </message>
    <message>
        <source>打开日志目录</source>
        <translation>Mở thư mục nhật ký</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Thoát chương trình</translation>
    </message>
    <message>
        <source>AI大模型</source>
        <translation>Mô hình AI</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Cài đặt Kormo</translation>
    </message>
    <message>
        <source>连接模式</source>
        <translation>Chế độ kết nối</translation>
    </message>
    <message>
        <source>电池电量:</source>
        <translation>Pin:</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Phiên bản</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Thông báo</translation>
    </message>
    <message>
        <source>云服务网站未配置</source>
        <translation>Chưa cấu hình trang dịch vụ đám mây</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Đã hiểu</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Cập nhật thành công</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>更新失败，请检查网络后重试</source>
        <translation>Cập nhật thất bại, vui lòng kiểm tra mạng và thử lại</translation>
    </message>
    <message>
        <source>低电量警告</source>
        <translation>Cảnh báo pin yếu</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Pin chỉ còn %1%, vui lòng sạc sớm!</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Mẫu: </translation>
    </message>
    <message>
        <source>AI Client</source>
        <translation>Ứng dụng AI</translation>
    </message>
    <message>
        <source>Cloud services</source>
        <translation>Dịch vụ đám mây</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>Lưu ý</translation>
    </message>
    <message>
        <source>退出后鼠标功能将无法使用，确定要退出此程序吗？</source>
        <translation>Sau khi thoát, các chức năng của chuột sẽ không dùng được. Bạn có chắc muốn thoát?</translation>
    </message>
    <message>
        <source>确定退出</source>
        <translation>Thoát</translation>
    </message>
    <message>
        <source>我再想想</source>
        <translation>Để sau</translation>
    </message>
    <message>
        <source>启动Kormo失败，请手动运行: %1</source>
        <translation>Không khởi động được Kormo, hãy chạy thủ công: %1</translation>
    </message>
    <message>
        <source>安装文件不存在: %1</source>
        <translation>Không tìm thấy tệp cài đặt: %1</translation>
    </message>
    <message>
        <source>启动安装程序失败，请手动运行: %1</source>
        <translation>Không khởi động được trình cài đặt, hãy chạy thủ công: %1</translation>
    </message>
    <message>
        <source>启动Kormo</source>
        <translation>Khởi động Kormo</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>会议纪要</source>
        <translation>Biên bản cuộc họp</translation>
    </message>
</context>
<context>
    <name>MouseDevice</name>
    <message>
        <source>蓝牙1</source>
        <translation>Bluetooth 1</translation>
    </message>
    <message>
        <source>蓝牙2</source>
        <translation>Bluetooth 2</translation>
    </message>
    <message>
        <source>接收器</source>
        <translation>Bộ thu</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Không xác định</translation>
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
<context>
    <name>SearchButton</name>
    <message>
        <source>语音识别语种</source>
        <translation>Ngôn ngữ nhận dạng giọng nói</translation>
    </message>
    <message>
        <source>语音翻译语种</source>
        <translation>Ngôn ngữ dịch giọng nói</translation>
    </message>
    <message>
        <source>截图识别语种</source>
        <translation>Ngôn ngữ nhận dạng ảnh chụp</translation>
    </message>
    <message>
        <source>截图翻译语种</source>
        <translation>Ngôn ngữ dịch ảnh chụp</translation>
    </message>
    <message>
        <source>划词识别语种</source>
        <translation>Ngôn ngữ văn bản đã chọn</translation>
    </message>
    <message>
        <source>划词翻译语种</source>
        <translation>Ngôn ngữ dịch văn bản đã chọn</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Cài đặt</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>鼠标设置</source>
        <translation>Cài đặt chuột</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>软件设置</source>
        <translation>Cài đặt phần mềm</translation>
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
<context>
    <name>TraDialogue</name>
    <message>
        <source>复制</source>
        <translation>Sao chép</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Dịch giọng nói</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Phát lại</translation>
    </message>
    <message>
        <source>正在识别语音</source>
        <translation>Đang nhận dạng giọng nói</translation>
    </message>
    <message>
        <source>图片识别-文字翻译</source>
        <translation>Nhận dạng hình ảnh - dịch văn bản</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Nhận dạng hình ảnh - nhận dạng văn bản</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>Văn bản đã chọn - dịch</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Đã sao chép</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>翻译设置</source>
        <translation>Cài đặt dịch</translation>
    </message>
</context>
<context>
    <name>WebPageFrame</name>
    <message>
        <source>网页地址未配置</source>
        <translation>Chưa cấu hình địa chỉ trang web</translation>
    </message>
    <message>
        <source>此页面的网站地址尚未设置。请在程序目录的 service.ini 中填写 %1，然后重新启动程序。</source>
        <translation>Chưa đặt địa chỉ trang web của trang này. Hãy điền %1 trong service.ini ở thư mục chương trình, rồi khởi động lại chương trình.</translation>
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
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>Thiết bị chưa kết nối, chưa thể dùng giọng nói</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_CN">
<context>
    <name>AiSetting</name>
    <message>
        <source>智能设置</source>
        <translation>스마트 설정</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>切换模式需要手动重新连接设备</source>
        <translation>모드를 바꾸려면 장치를 수동으로 다시 연결하세요</translation>
    </message>
    <message>
        <source>调试信息</source>
        <translation>디버그 정보</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>장치 연결</translation>
    </message>
    <message>
        <source>设备已经连接，自动断开当前模式</source>
        <translation>장치가 연결되어 있어 현재 모드를 끊습니다</translation>
    </message>
    <message>
        <source>查询设备信息</source>
        <translation>장치 정보 조회</translation>
    </message>
    <message>
        <source>日志窗口</source>
        <translation>로그 창</translation>
    </message>
    <message>
        <source>滚轮弹开</source>
        <translation>휠 프리스핀 켜기</translation>
    </message>
    <message>
        <source>滚轮弹关</source>
        <translation>휠 프리스핀 끄기</translation>
    </message>
    <message>
        <source>开启录音</source>
        <translation>녹음 시작</translation>
    </message>
    <message>
        <source>停止录音</source>
        <translation>녹음 중지</translation>
    </message>
    <message>
        <source>播放录音</source>
        <translation>녹음 재생</translation>
    </message>
    <message>
        <source>解码数据</source>
        <translation>데이터 디코딩</translation>
    </message>
    <message>
        <source>测试会议纪要</source>
        <translation>회의록 테스트</translation>
    </message>
    <message>
        <source>音频文件测试</source>
        <translation>오디오 파일 테스트</translation>
    </message>
    <message>
        <source>语音听写</source>
        <translation>음성 받아쓰기</translation>
    </message>
    <message>
        <source>松开语音听写</source>
        <translation>받아쓰기 놓기</translation>
    </message>
    <message>
        <source>翻译听写</source>
        <translation>번역 받아쓰기</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>음성 번역</translation>
    </message>
    <message>
        <source>松开翻译听写</source>
        <translation>번역 받아쓰기 놓기</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>인식된 텍스트</translation>
    </message>
    <message>
        <source>按键测试</source>
        <translation>키 테스트</translation>
    </message>
    <message>
        <source>按键信息</source>
        <translation>키 정보</translation>
    </message>
    <message>
        <source>日志写入文件</source>
        <translation>로그를 파일에 기록</translation>
    </message>
    <message>
        <source>鼠标型号：%1;连接模式：%2;sn: %3; 电量：%4; 固件版本：%5; DPI：%6; 滚轮开关：%7</source>
        <translation>마우스 모델: %1; 연결: %2; sn: %3; 배터리: %4; 펌웨어: %5; DPI: %6; 휠: %7</translation>
    </message>
    <message>
        <source>设备未答复，请重新连接</source>
        <translation>장치가 응답하지 않습니다. 다시 연결하세요</translation>
    </message>
    <message>
        <source>设备连接中</source>
        <translation>장치 연결 중</translation>
    </message>
    <message>
        <source>设备关闭了</source>
        <translation>장치가 닫혔습니다</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>연결 끊기</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>语音输入</source>
        <translation>음성 입력</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>음성 번역</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>음성 검색</translation>
    </message>
    <message>
        <source>AI语音助手</source>
        <translation>AI 음성 비서</translation>
    </message>
    <message>
        <source>微软语音识别服务不可用</source>
        <translation>Microsoft 음성 인식 서비스를 사용할 수 없습니다</translation>
    </message>
    <message>
        <source>会议转写服务不可用</source>
        <translation>회의 전사 서비스를 사용할 수 없습니다</translation>
    </message>
    <message>
        <source>识别文字为空</source>
        <translation>인식된 텍스트가 없습니다</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>云指令设置</source>
        <translation>클라우드 명령 설정</translation>
    </message>
</context>
<context>
    <name>LanguageListWidget</name>
    <message>
        <source>语音识别</source>
        <translation>음성 인식</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>음성 번역</translation>
    </message>
    <message>
        <source>截图识别</source>
        <translation>스크린샷 인식</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>스크린샷 번역</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>선택 텍스트 인식</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>선택 텍스트 번역</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>키 설정</translation>
    </message>
</context>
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
    <name>MainWindow</name>
    <message>
        <source>智能设置</source>
        <translation>스마트 설정</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>마우스 설정</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>번역 설정</translation>
    </message>
    <message>
        <source>云指令设置</source>
        <translation>클라우드 명령 설정</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>소프트웨어 설정</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>사용 안내</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>AI 내비게이션</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>회의록</translation>
    </message>
    <message>
        <source>打开设置面板</source>
        <translation>설정 패널 열기</translation>
    </message>
    <message>
        <source>打开日志目录</source>
        <translation>로그 폴더 열기</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>프로그램 종료</translation>
    </message>
    <message>
        <source>AI大模型</source>
        <translation>AI 모델</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Kormo 설치</translation>
    </message>
    <message>
        <source>连接模式</source>
        <translation>연결 모드</translation>
    </message>
    <message>
        <source>电池电量:</source>
        <translation>배터리:</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>云服务网站未配置</source>
        <translation>클라우드 서비스 사이트가 설정되지 않았습니다</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>업데이트 성공</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>更新失败，请检查网络后重试</source>
        <translation>업데이트 실패. 네트워크를 확인한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>低电量警告</source>
        <translation>배터리 부족 경고</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>배터리가 %1% 남았습니다. 곧 충전하세요!</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>모델: </translation>
    </message>
    <message>
        <source>AI Client</source>
        <translation>AI 클라이언트</translation>
    </message>
    <message>
        <source>Cloud services</source>
        <translation>클라우드 서비스</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>안내</translation>
    </message>
    <message>
        <source>退出后鼠标功能将无法使用，确定要退出此程序吗？</source>
        <translation>종료하면 마우스 기능을 사용할 수 없습니다. 종료하시겠습니까?</translation>
    </message>
    <message>
        <source>确定退出</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>我再想想</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>启动Kormo失败，请手动运行: %1</source>
        <translation>Kormo를 시작하지 못했습니다. 직접 실행하세요: %1</translation>
    </message>
    <message>
        <source>安装文件不存在: %1</source>
        <translation>설치 파일이 없습니다: %1</translation>
    </message>
    <message>
        <source>启动安装程序失败，请手动运行: %1</source>
        <translation>설치 프로그램을 시작하지 못했습니다. 직접 실행하세요: %1</translation>
    </message>
    <message>
        <source>启动Kormo</source>
        <translation>Kormo 시작</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>会议纪要</source>
        <translation>회의록</translation>
    </message>
</context>
<context>
    <name>MouseDevice</name>
    <message>
        <source>蓝牙1</source>
        <translation>블루투스 1</translation>
    </message>
    <message>
        <source>蓝牙2</source>
        <translation>블루투스 2</translation>
    </message>
    <message>
        <source>接收器</source>
        <translation>수신기</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>알 수 없음</translation>
    </message>
</context>
<context>
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>텍스트 인식 서비스가 설정되지 않았습니다</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>이미지 파일을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>텍스트 인식 요청 실패 (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>텍스트 인식 서비스의 응답을 해석할 수 없습니다</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>텍스트 인식 서비스 오류 (%1): %2</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>语音识别语种</source>
        <translation>음성 인식 언어</translation>
    </message>
    <message>
        <source>语音翻译语种</source>
        <translation>음성 번역 언어</translation>
    </message>
    <message>
        <source>截图识别语种</source>
        <translation>스크린샷 인식 언어</translation>
    </message>
    <message>
        <source>截图翻译语种</source>
        <translation>스크린샷 번역 언어</translation>
    </message>
    <message>
        <source>划词识别语种</source>
        <translation>선택 텍스트 언어</translation>
    </message>
    <message>
        <source>划词翻译语种</source>
        <translation>선택 텍스트 번역 언어</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>설정</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>鼠标设置</source>
        <translation>마우스 설정</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>软件设置</source>
        <translation>소프트웨어 설정</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>음성 인식 서비스에 연결할 수 없습니다</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>음성 인식 서비스가 구성되지 않았습니다</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>음성 인식 서비스 연결이 끊어졌습니다</translation>
    </message>
</context>
<context>
    <name>TraDialogue</name>
    <message>
        <source>复制</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>음성 번역</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>재생</translation>
    </message>
    <message>
        <source>正在识别语音</source>
        <translation>음성을 인식하는 중</translation>
    </message>
    <message>
        <source>图片识别-文字翻译</source>
        <translation>이미지 인식-텍스트 번역</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>이미지 인식-문자 인식</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>선택한 텍스트-번역</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>복사됨</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>翻译设置</source>
        <translation>번역 설정</translation>
    </message>
</context>
<context>
    <name>WebPageFrame</name>
    <message>
        <source>网页地址未配置</source>
        <translation>웹 주소가 설정되지 않았습니다</translation>
    </message>
    <message>
        <source>此页面的网站地址尚未设置。请在程序目录的 service.ini 中填写 %1，然后重新启动程序。</source>
        <translation>이 페이지의 사이트 주소가 설정되지 않았습니다. 프로그램 폴더의 service.ini에 %1을(를) 입력한 후 프로그램을 다시 시작하세요.</translation>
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
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>장치가 아직 통신하지 않아 음성을 사용할 수 없습니다</translation>
    </message>
</context>
</TS>

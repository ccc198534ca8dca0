# Pages and their controllers: the page controller, the common form view, the program's own
# page base and the batch-save page.
target_sources(pageframework PRIVATE
  src/PageClock.cpp
  src/PageModule.cpp
  src/FormViewCtrl.cpp
  src/CommonFormView.cpp
  src/BaseFormView.cpp
  src/BatchSaveView.cpp
  src/DeviceRestart.cpp
  src/BatchSaveViewCtrl.cpp)
target_link_libraries(pageframework PUBLIC vq_services_headers vq_comm_object shearcore_headers polishcore_headers)

vq_add_test(pageframework_pages_test GUI
  SOURCES tests/FormViewCtrlTest.cpp tests/CommonFormViewTest.cpp tests/PageTestFrame.cpp
          tests/BatchSaveTest.cpp tests/BaseFormViewTest.cpp tests/FakeComm.cpp
          tests/pages_test.rc
  LIBS pageframework pageframework_resources vq_guitest vq_testkit
  DEPENDS VQComm)

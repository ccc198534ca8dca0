#pragma once
// The one application object of a page library. Each library defines exactly one object of its
// own class derived from CPluginApp at namespace scope; it becomes the library's current
// application. InitInstance runs when the library is loaded and creates the library's page
// controller; ExitInstance runs when it is freed and deletes the controller. The exports reach
// the controller through CurrentPluginApp().
class CPluginViewCtrl;

class CPluginApp {
public:
    CPluginApp();
    virtual ~CPluginApp();

    // Creates the controller (CreateController); false when there is none.
    virtual bool InitInstance();
    // Deletes the controller and clears the pointer; 0.
    virtual int ExitInstance();

    CPluginViewCtrl* Controller() const { return controller_; }

protected:
    // The library's page controller, made with new; the application owns it.
    virtual CPluginViewCtrl* CreateController() = 0;
    void SetController(CPluginViewCtrl* controller) { controller_ = controller; }

private:
    CPluginApp(const CPluginApp&) = delete;
    CPluginApp& operator=(const CPluginApp&) = delete;

    CPluginViewCtrl* controller_ = nullptr;
};

// The library's application object, or null.
CPluginApp* CurrentPluginApp();
// Its controller, or null.
CPluginViewCtrl* CurrentPluginController();

# The layers of the engine, lowest first. host/, base/, tablewidget/, graphdoc/ and io/ build their own
# libraries; every later folder is one static library that links only the layer right below it
# (and through it every lower one). A file may include headers of its own folder and of the folders listed before it;
# cmake/CheckLayers.cmake fails the build when an include points up this order.
set(KSX_LAYERS host base tablewidget graphdoc io services worksheet numeric columns session command graph doe dde files data stats app)
set(KSX_ENGINE_LAYERS services worksheet numeric columns session command graph doe dde files data stats app)

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ChecklistGrid</name>
    <message>
        <source>Like</source>
        <translation>Me gusta</translation>
    </message>
    <message>
        <source>Unsure</source>
        <translation>No sé</translation>
    </message>
    <message>
        <source>Dislike</source>
        <translation>No me gusta</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Tessaline Save As</source>
        <translation>Tessaline - Guardar como</translation>
    </message>
    <message>
        <source>Tessaline Open</source>
        <translation>Tessaline - Abrir</translation>
    </message>
    <message>
        <source>Tessaline (.ITC)|*.ITC</source>
        <translation>Encuestas de Tessaline (.ITC)|*.ITC</translation>
    </message>
    <message>
        <source>Save Printout As PDF</source>
        <translation>Guardar la impresión como PDF</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)|*.pdf</source>
        <translation>Archivos PDF (*.pdf)|*.pdf</translation>
    </message>
</context>
<context>
    <name>JobInformationWindow</name>
    <message>
        <source>Tessaline Job Information Data Base</source>
        <translation>Base de datos de información laboral de Tessaline</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Open. . . </source>
        <translation>&amp;Abrir. . . </translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>P&amp;rint Setup. . .</source>
        <translation>Configurar im&amp;presora. . .</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Annotate. . . </source>
        <translation>&amp;Anotar. . . </translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>&amp;Define Bookmark. . .</source>
        <translation>&amp;Definir marcador. . .</translation>
    </message>
    <message>
        <source>&amp;Hide ToolBar</source>
        <translation>&amp;Ocultar barra de herramientas</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Contenido</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>&amp;Search...</source>
        <translation>&amp;Buscar...</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>A&amp;nterior</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Siguiente</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Position Groups</source>
        <translation>Grupos de puestos</translation>
    </message>
    <message>
        <source>Related Jobs</source>
        <translation>Empleos relacionados</translation>
    </message>
    <message>
        <source>Nature</source>
        <translation>Naturaleza</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Condiciones</translation>
    </message>
    <message>
        <source>Employment</source>
        <translation>Empleo</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Formación</translation>
    </message>
    <message>
        <source>Outlook</source>
        <translation>Perspectivas</translation>
    </message>
    <message>
        <source>Earnings</source>
        <translation>Ingresos</translation>
    </message>
    <message>
        <source>Get More</source>
        <translation>Más datos</translation>
    </message>
    <message>
        <source>&amp;Go to Bookmark</source>
        <translation>&amp;Ir a un marcador</translation>
    </message>
    <message>
        <source>De&amp;lete Bookmark</source>
        <translation>&amp;Borrar un marcador</translation>
    </message>
    <message>
        <source>&amp;Clear All Bookmarks and Notes. . .</source>
        <translation>Borrar &amp;todos los marcadores y notas. . .</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Anular</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Reintentar</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Omitir</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Unable to load Tessaline.  Please check available memory or reinstall Tessaline.</source>
        <translation>No se puede cargar Tessaline.  Compruebe la memoria disponible o vuelva a instalar Tessaline.</translation>
    </message>
    <message>
        <source>%1 can&apos;t load title</source>
        <translation>No se puede cargar el título %1</translation>
    </message>
    <message>
        <source>This file is damaged or the wrong format.  Creating a new data file.</source>
        <translation>Este archivo está dañado o tiene un formato incorrecto.  Se creará un archivo de datos nuevo.</translation>
    </message>
    <message>
        <source>Current data has changed.  Do you wish to save it?</source>
        <translation>Los datos actuales han cambiado.  ¿Desea guardarlos?</translation>
    </message>
    <message>
        <source>No results have been calculated yet.  You will need to select Summary and then Results.</source>
        <translation>Todavía no se han calculado resultados.  Tendrá que seleccionar Resumen y después Resultados.</translation>
    </message>
    <message>
        <source>No job titles in this position rated high enough to show as something you would like.</source>
        <translation>Ningún puesto de trabajo obtuvo una puntuación lo bastante alta para mostrarse como algo que le gustaría.</translation>
    </message>
    <message>
        <source>No activities have rated high enough to appear in the summary.</source>
        <translation>Ninguna actividad obtuvo una puntuación lo bastante alta para aparecer en el resumen.</translation>
    </message>
    <message>
        <source>You have already selected 5 items.  Select Results or unselect an item before selecting a new one.</source>
        <translation>Ya ha seleccionado 5 elementos.  Seleccione Resultados o quite la marca de un elemento antes de seleccionar otro.</translation>
    </message>
    <message>
        <source>No statements have been selected.  Please make your selections then press Results.</source>
        <translation>No se ha seleccionado ningún enunciado.  Haga su selección y después pulse Resultados.</translation>
    </message>
    <message>
        <source>The program asked for something it cannot do with the values it was given.</source>
        <translation>El programa pidió algo que no puede hacer con los valores que recibió.</translation>
    </message>
    <message>
        <source>A number grew too large.</source>
        <translation>Un número se hizo demasiado grande.</translation>
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation>No hay memoria suficiente.</translation>
    </message>
    <message>
        <source>The data holds more entries than the program can keep, or refers to an entry that does not exist.</source>
        <translation>Los datos contienen más entradas de las que el programa puede guardar, o hacen referencia a una entrada que no existe.</translation>
    </message>
    <message>
        <source>A value is not of the kind that was expected.</source>
        <translation>Un valor no es del tipo esperado.</translation>
    </message>
    <message>
        <source>There is no room left for more text.</source>
        <translation>No queda espacio para más texto.</translation>
    </message>
    <message>
        <source>The device did not answer in time.</source>
        <translation>El dispositivo no respondió a tiempo.</translation>
    </message>
    <message>
        <source>The device reported a fault.</source>
        <translation>El dispositivo informó de un fallo.</translation>
    </message>
    <message>
        <source>The file name is not valid, or the file is not open.</source>
        <translation>El nombre del archivo no es válido, o el archivo no está abierto.</translation>
    </message>
    <message>
        <source>The file cannot be found.</source>
        <translation>No se encuentra el archivo.</translation>
    </message>
    <message>
        <source>The file cannot be used that way.</source>
        <translation>El archivo no se puede usar de esa manera.</translation>
    </message>
    <message>
        <source>The file is already open.</source>
        <translation>El archivo ya está abierto.</translation>
    </message>
    <message>
        <source>The disk or device could not be read or written.</source>
        <translation>No se pudo leer ni escribir en el disco o el dispositivo.</translation>
    </message>
    <message>
        <source>A file with that name already exists.</source>
        <translation>Ya existe un archivo con ese nombre.</translation>
    </message>
    <message>
        <source>The file holds a text of impossible length; it is damaged or not of the expected kind.</source>
        <translation>El archivo contiene un texto de longitud imposible; está dañado o no es del tipo esperado.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>El disco está lleno.</translation>
    </message>
    <message>
        <source>The file ends before all of its data could be read; it is damaged or not of the expected kind.</source>
        <translation>El archivo termina antes de que se puedan leer todos sus datos; está dañado o no es del tipo esperado.</translation>
    </message>
    <message>
        <source>The file refers to a place outside itself; it is damaged or not of the expected kind.</source>
        <translation>El archivo remite a una posición fuera de sí mismo; está dañado o no es del tipo esperado.</translation>
    </message>
    <message>
        <source>The file name is not valid.</source>
        <translation>El nombre del archivo no es válido.</translation>
    </message>
    <message>
        <source>Too many files are open.</source>
        <translation>Hay demasiados archivos abiertos.</translation>
    </message>
    <message>
        <source>The device is not available.</source>
        <translation>El dispositivo no está disponible.</translation>
    </message>
    <message>
        <source>Permission to use the file was refused.</source>
        <translation>Se denegó el permiso para usar el archivo.</translation>
    </message>
    <message>
        <source>The disk is not ready.</source>
        <translation>El disco no está listo.</translation>
    </message>
    <message>
        <source>The disk is damaged.</source>
        <translation>El disco está dañado.</translation>
    </message>
    <message>
        <source>A file cannot be moved to another disk this way.</source>
        <translation>Un archivo no se puede mover a otro disco de esta manera.</translation>
    </message>
    <message>
        <source>The file or folder cannot be used.</source>
        <translation>No se puede usar el archivo o la carpeta.</translation>
    </message>
    <message>
        <source>The folder cannot be found.</source>
        <translation>No se encuentra la carpeta.</translation>
    </message>
    <message>
        <source>A window closed itself while it was opening.</source>
        <translation>Una ventana se cerró mientras se abría.</translation>
    </message>
    <message>
        <source>There is not enough memory to draw a window.</source>
        <translation>No hay memoria suficiente para dibujar una ventana.</translation>
    </message>
    <message>
        <source>The printer reported an error.</source>
        <translation>La impresora informó de un error.</translation>
    </message>
    <message>
        <source>A text is too long to be stored; shorten it to at most 32,767 bytes and try again.</source>
        <translation>Un texto es demasiado largo para guardarse; acórtelo a 32.767 bytes como máximo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The help or job information file is damaged, or it is not a Tessaline title.</source>
        <translation>El archivo de ayuda o de información laboral está dañado, o no es un título de Tessaline.</translation>
    </message>
    <message>
        <source>The dialog was cancelled.</source>
        <translation>Se canceló el cuadro de diálogo.</translation>
    </message>
    <message>
        <source>A calculation has exceeded the maximum allowable amount.  I cannot continue with this process.</source>
        <translation>Un cálculo ha superado el valor máximo permitido.  No puedo continuar con este proceso.</translation>
    </message>
    <message>
        <source>Not enough memory available.  Close any other applications and click &apos;Retry&apos;.</source>
        <translation>No hay memoria suficiente.  Cierre las demás aplicaciones y haga clic en &apos;Reintentar&apos;.</translation>
    </message>
    <message>
        <source>Not enough memory available.</source>
        <translation>No hay memoria suficiente.</translation>
    </message>
    <message>
        <source>Not enough memory or system resources available.  Close any other applications and click &apos;Retry&apos;.</source>
        <translation>No hay memoria ni recursos del sistema suficientes.  Cierre las demás aplicaciones y haga clic en &apos;Reintentar&apos;.</translation>
    </message>
    <message>
        <source>Device is not responding</source>
        <translation>El dispositivo no responde</translation>
    </message>
    <message>
        <source>Error reading/writing the disk</source>
        <translation>Error al leer o escribir en el disco</translation>
    </message>
    <message>
        <source>Disk is too full to continue</source>
        <translation>El disco está demasiado lleno para continuar</translation>
    </message>
    <message>
        <source>That is an illegal file name.</source>
        <translation>Ese nombre de archivo no es válido.</translation>
    </message>
    <message>
        <source>Too many open files.  Increase your FILES statement in your CONFIG.SYS file.  See your DOS manual for details.</source>
        <translation>Hay demasiados archivos abiertos.  Aumente el valor de FILES en su archivo CONFIG.SYS.  Consulte el manual de DOS para más detalles.</translation>
    </message>
    <message>
        <source>That device is unavailable</source>
        <translation>Ese dispositivo no está disponible</translation>
    </message>
    <message>
        <source>Permission denied.  That file may already be opened by another program, or the disk is write protected.</source>
        <translation>Permiso denegado.  Puede que otro programa ya tenga abierto ese archivo, o que el disco esté protegido contra escritura.</translation>
    </message>
    <message>
        <source>The disk drive is not ready.  Make sure a disk is inserted properly and the drive door is closed.</source>
        <translation>La unidad de disco no está lista.  Compruebe que el disco esté bien insertado y que la puerta de la unidad esté cerrada.</translation>
    </message>
    <message>
        <source>I am unable to access that file.  Please check that the path is correct, and if saving, that the file is not set to Read Only.  For more information about Read Only files, please see ATTRIB in your DOS manual.</source>
        <translation>No puedo acceder a ese archivo.  Compruebe que la ruta sea correcta y, si está guardando, que el archivo no sea de solo lectura.  Para más información sobre los archivos de solo lectura, consulte ATTRIB en el manual de DOS.</translation>
    </message>
    <message>
        <source>Path or drive not found</source>
        <translation>No se encuentra la ruta o la unidad</translation>
    </message>
    <message>
        <source>You have changed the personal information.  Do you want to keep the changes?</source>
        <translation>Ha cambiado la información personal.  ¿Desea conservar los cambios?</translation>
    </message>
    <message>
        <source>Remove all your bookmarks and notes on the job information?  They cannot be brought back.</source>
        <translation>¿Quitar todos sus marcadores y notas de la información laboral?  No se podrán recuperar.</translation>
    </message>
    <message>
        <source>This survey was opened from a file that cannot be written.  Choose a new name to save it under.</source>
        <translation>Esta encuesta se abrió de un archivo en el que no se puede escribir.  Elija un nombre nuevo para guardarla.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>No topic holds all of these words.</source>
        <translation>Ningún tema contiene todas estas palabras.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Topics you have seen:</source>
        <translation>Temas que ha visto:</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>Anotar</translation>
    </message>
    <message>
        <source>Your note on %1 (leave it empty to remove it):</source>
        <translation>Su nota sobre %1 (déjela vacía para quitarla):</translation>
    </message>
    <message>
        <source>Define Bookmark</source>
        <translation>Definir marcador</translation>
    </message>
    <message>
        <source>Bookmark name:</source>
        <translation>Nombre del marcador:</translation>
    </message>
    <message>
        <source>Open Title</source>
        <translation>Abrir título</translation>
    </message>
    <message>
        <source>Titles (*.mvb *.Hlp *.hlp);;All files (*)</source>
        <translation>Títulos (*.mvb *.Hlp *.hlp);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>No printer is installed.  Topics are printed to a PDF file instead.</source>
        <translation>No hay ninguna impresora instalada.  Los temas se imprimen en un archivo PDF.</translation>
    </message>
    <message>
        <source>Save Topic as PDF</source>
        <translation>Guardar el tema como PDF</translation>
    </message>
</context>
<context>
    <name>QtPrintDialogs</name>
    <message>
        <source>Print Setup</source>
        <translation>Configurar impresora</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ResultsWindow</name>
    <message>
        <source>Based on the activities that you have indicated that you would like to do, here is a list of jobs that would likely be of interest to you. Job titles in capital letters indicate jobs of particularly high interest.</source>
        <translation>Según las actividades que le gustaría hacer, estos son los empleos que probablemente le interesen. Los puestos en mayúsculas indican un interés especialmente alto.</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Resultados</translation>
    </message>
    <message>
        <source>Job titles</source>
        <translation>Puestos de trabajo</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
</context>
<context>
    <name>SummaryWindow</name>
    <message>
        <source>Here is a list of items that you have indicated that you would like to do. Please select the five items that you would like to do the most.</source>
        <translation>Esta es una lista de las actividades que ha indicado que le gustaría hacer. Seleccione las cinco que más le gustaría hacer.</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>&amp;Results</source>
        <translation>&amp;Resultados</translation>
    </message>
    <message>
        <source>Summary lines</source>
        <translation>Líneas del resumen</translation>
    </message>
</context>
<context>
    <name>TitleView</name>
    <message>
        <source>Words to find</source>
        <translation>Palabras que buscar</translation>
    </message>
    <message>
        <source>Search words</source>
        <translation>Palabras de búsqueda</translation>
    </message>
    <message>
        <source>Topics found</source>
        <translation>Temas encontrados</translation>
    </message>
</context>
<context>
    <name>tessaline::ResultsWindow</name>
    <message>
        <source>&amp;Why This Job?</source>
        <translation>¿&amp;Por qué este trabajo?</translation>
    </message>
    <message>
        <source>Job &amp;Information</source>
        <translation>&amp;Información laboral</translation>
    </message>
</context>
<context>
    <name>tessaline::ViewerRuntime</name>
    <message>
        <source>%1 is not a title this viewer can show.  The title shown stays open.</source>
        <translation>%1 no es un título que este visor pueda mostrar.  El título mostrado sigue abierto.</translation>
    </message>
    <message>
        <source>&amp;Define Bookmark...</source>
        <translation>&amp;Definir marcador...</translation>
    </message>
    <message>
        <source>Your notes and bookmarks in %1 could not be read: %2.</source>
        <translation>No se pudieron leer sus notas y marcadores de %1: %2.</translation>
    </message>
    <message>
        <source>The notes and bookmarks file was damaged and has been kept as %1.  New notes start afresh.</source>
        <translation>El archivo de notas y marcadores estaba dañado y se ha guardado como %1.  Las notas nuevas empiezan desde cero.</translation>
    </message>
    <message>
        <source>the folder could not be made</source>
        <translation>no se pudo crear la carpeta</translation>
    </message>
    <message>
        <source>Your notes and bookmarks could not be kept in %1: %2.  They stay until the viewer closes.</source>
        <translation>No se pudieron guardar sus notas y marcadores en %1: %2.  Se conservan hasta que se cierre el visor.</translation>
    </message>
    <message>
        <source>%1 is not a copy of %2, the title this window shows.  The title shown stays open.</source>
        <translation>%1 no es una copia de %2, el título que muestra esta ventana.  El título mostrado sigue abierto.</translation>
    </message>
    <message>
        <source>The notes and bookmarks file %1 is damaged and could not be moved aside.  It stays as it is, and new notes are not saved over it.</source>
        <translation>El archivo de notas y marcadores %1 está dañado y no se pudo apartar.  Se queda como está, y las notas nuevas no se guardan encima de él.</translation>
    </message>
    <message>
        <source>a damaged notes file is there</source>
        <translation>allí hay un archivo de notas dañado</translation>
    </message>
</context>
<context>
    <name>tessaline::ViewerWidget</name>
    <message>
        <source>Con&amp;tents</source>
        <translation>Con&amp;tenido</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Atrás</translation>
    </message>
    <message>
        <source>H&amp;istory</source>
        <translation>&amp;Historial</translation>
    </message>
    <message>
        <source>Boo&amp;kmarks</source>
        <translation>&amp;Marcadores</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>Previous topic</source>
        <translation>Tema anterior</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>Next topic</source>
        <translation>Tema siguiente</translation>
    </message>
    <message>
        <source>Job information</source>
        <translation>Información laboral</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
</context>
<context>
    <name>tessaline::WhyWindow</name>
    <message>
        <source>Your answers give this job a score of %1. That is more than 1, so the job is of particularly high interest and its title is written in capital letters.</source>
        <translation>Sus respuestas dan a este trabajo una puntuación de %1. Es más de 1, así que el trabajo es de interés muy alto y su título aparece en mayúsculas.</translation>
    </message>
    <message>
        <source>Your answers give this job a score of %1. That is more than 0.5, so the job is listed; a score of more than 1 would make it of particularly high interest.</source>
        <translation>Sus respuestas dan a este trabajo una puntuación de %1. Es más de 0,5, así que el trabajo aparece en la lista; con más de 1 sería de interés muy alto.</translation>
    </message>
    <message>
        <source>Your answers give this job a score of %1, which is not enough to list it.</source>
        <translation>Sus respuestas dan a este trabajo una puntuación de %1, que no basta para incluirlo en la lista.</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Me gusta</translation>
    </message>
    <message>
        <source>Unsure</source>
        <translation>No sé</translation>
    </message>
    <message>
        <source>Dislike</source>
        <translation>No me gusta</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Sin respuesta</translation>
    </message>
    <message>
        <source>%1, counted %2 times</source>
        <translation>%1, contada %2 veces</translation>
    </message>
    <message>
        <source>Why This Job?</source>
        <translation>¿Por qué este trabajo?</translation>
    </message>
    <message>
        <source>None of your answers reaches this job.</source>
        <translation>Ninguna de sus respuestas lleva a este trabajo.</translation>
    </message>
    <message>
        <source>Each Like adds 1 to the score, each Unsure adds 0.5 and each Dislike takes 1 away. These are your &amp;answers to the statements linked to this job:</source>
        <translation>Cada «Me gusta» suma 1 a la puntuación, cada «No sé» suma 0,5 y cada «No me gusta» resta 1. Estas son sus &amp;respuestas a los enunciados vinculados a este trabajo:</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>Enunciado</translation>
    </message>
    <message>
        <source>Your answer</source>
        <translation>Su respuesta</translation>
    </message>
    <message>
        <source>Your answers behind %1</source>
        <translation>Sus respuestas que llevan a %1</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
</context>
<context>
    <name>tessaline::ui::AboutWindow</name>
    <message>
        <source>About Tessaline</source>
        <translation>Acerca de Tessaline</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Windows Version:</source>
        <translation>Versión de Windows:</translation>
    </message>
    <message>
        <source>Memory:</source>
        <translation>Memoria:</translation>
    </message>
    <message>
        <source>System Resources:</source>
        <translation>Recursos del sistema:</translation>
    </message>
</context>
<context>
    <name>tessaline::ui::HelpWindow</name>
    <message>
        <source>Tessaline Help</source>
        <translation>Ayuda de Tessaline</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Contenido</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Atrás</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Help topic</source>
        <translation>Tema de ayuda</translation>
    </message>
    <message>
        <source>There is no help topic for this item (help number %1) yet. Here are the contents instead.</source>
        <translation>Todavía no hay un tema de ayuda para este elemento (número de ayuda %1). En su lugar se muestra el contenido.</translation>
    </message>
    <message>
        <source>Tessaline Help - %1</source>
        <translation>Ayuda de Tessaline - %1</translation>
    </message>
    <message>
        <source>Save Help Topic as PDF</source>
        <translation>Guardar el tema de ayuda como PDF</translation>
    </message>
</context>
<context>
    <name>tessaline::ui::MainWindow</name>
    <message>
        <source>Read each of the statements carefully. If you think you would like to do this kind of activity, check the box under the &apos;Like&apos; column. If you don&apos;t like the activity, mark the &apos;Dislike&apos; column. If you aren&apos;t sure whether you would like the activity, mark the &apos;Unsure&apos; column.</source>
        <translation>Lea atentamente cada enunciado. Si cree que le gustaría hacer este tipo de actividad, marque la casilla de la columna &apos;Me gusta&apos;. Si la actividad no le gusta, marque la columna &apos;No me gusta&apos;. Si no sabe si le gustaría la actividad, marque la columna &apos;No sé&apos;.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;New Survey</source>
        <translation>&amp;Nueva encuesta</translation>
    </message>
    <message>
        <source>&amp;Open Survey. . .</source>
        <translation>&amp;Abrir encuesta. . .</translation>
    </message>
    <message>
        <source>&amp;Save Survey</source>
        <translation>&amp;Guardar encuesta</translation>
    </message>
    <message>
        <source>Save Survey &amp;As. . .</source>
        <translation>Guardar encuesta c&amp;omo. . .</translation>
    </message>
    <message>
        <source>&amp;Print Survey</source>
        <translation>&amp;Imprimir encuesta</translation>
    </message>
    <message>
        <source>Prin&amp;t Results</source>
        <translation>Imprimir &amp;resultados</translation>
    </message>
    <message>
        <source>P&amp;rint Setup. . .</source>
        <translation>Configurar i&amp;mpresora. . .</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Personal Information</source>
        <translation>&amp;Información personal</translation>
    </message>
    <message>
        <source>&amp;Summary</source>
        <translation>Re&amp;sumen</translation>
    </message>
    <message>
        <source>&amp;Results</source>
        <translation>&amp;Resultados</translation>
    </message>
    <message>
        <source>&amp;Auto Advance </source>
        <translation>&amp;Avance automático </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Contenido</translation>
    </message>
    <message>
        <source>&amp;About Tessaline</source>
        <translation>&amp;Acerca de Tessaline</translation>
    </message>
    <message>
        <source>Statements</source>
        <translation>Enunciados</translation>
    </message>
    <message>
        <source>Unsure</source>
        <translation>No sé</translation>
    </message>
    <message>
        <source>Dislike</source>
        <translation>No me gusta</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Me gusta</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Tessaline[*]</source>
        <translation>Tessaline[*]</translation>
    </message>
    <message>
        <source>Tessaline — %1[*]</source>
        <translation>Tessaline — %1[*]</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>This survey is no longer there, so it has been taken off the list of recent surveys.</source>
        <translation>Esta encuesta ya no está, así que se ha quitado de la lista de encuestas recientes.</translation>
    </message>
    <message>
        <source>Rec&amp;ent Surveys</source>
        <translation>Encuestas re&amp;cientes</translation>
    </message>
</context>
<context>
    <name>tessaline::ui::PersonalInfoWindow</name>
    <message>
        <source>Personal Information</source>
        <translation>Información personal</translation>
    </message>
    <message>
        <source>Name and Address</source>
        <translation>Nombre y dirección</translation>
    </message>
    <message>
        <source>Other Information</source>
        <translation>Otros datos</translation>
    </message>
    <message>
        <source>Other Information, line %1</source>
        <translation>Otros datos, línea %1</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
</context>
<context>
    <name>tessaline::ui::PrintingWindow</name>
    <message>
        <source>Printing</source>
        <translation>Imprimiendo</translation>
    </message>
    <message>
        <source>Printed so far</source>
        <translation>Impreso hasta ahora</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
</TS>

// Run-time message catalogue. The texts are written below as they print
// after the message identifier (%n an insert printed in lower case, %Kn one
// that keeps its case); the stored records are derived from them at compile
// time: capitals, with every capital letter after the first letter of a
// text (and every %Kn insert) between two 0xFF bytes, split into fragments
// at the inserts.
#include "catalogue.h"

#include <array>
#include <string_view>

namespace rzv {

namespace {

struct MessageText {
    std::int32_t number;
    std::string_view text;
};

constexpr MessageText message_texts[] = {
    {3, "Array already allocated."},
    {4, "Cannot deallocate an array that is not currently allocated."},
    {5, "The size of common block(%1) was greater than that of a previous specification in another program unit."},
    {6, "QTX access error was detected during allocating total space of QTX ARRAY."},
    {7, "QTX access error was detected."},
    {8, "An error was detected during setup for QTX ARRAY."},
    {9, "The total size of qtx array is %1b."},
    {10, "An address boundary exception was detected. psw=%1"},
    {11, "A floating overflow exception was detected."},
    {12, "A floating underflow exception was detected."},
    {13, "A floating division exception was detected."},
    {14, "A fixed division exception was detected."},
    {15, "A fixed overflow exception was detected."},
    {16, "A data exception was detected. psw=%1"},
    {17, "The variable of an assigned GO TO statement does not hold the label of a branch target statement assigned to it by an ASSIGN statement."},
    {18, "The program was terminated abnormally due to runtime option -a. "},
    {21, "An endfile record was detected in a READ statement (unit=%1)."},
    {22, "%1unit=%2)."},
    {28, "This unit has not been connected to a file (unit=%1)."},
    {31, "The end of file was detected in a WRITE statement (unit=%1)."},
    {32, "A file of a special virtual file kind cannot be opened (unit=%1)."},
    {42, "A file positioning statement cannot be executed for a terminal device (unit=%1)."},
    {45, "A formatted I/O statement cannot be executed for a file of a special virtual file kind (unit=%1)."},
    {54, "The total record number is too large for direct access. the number of records is %1(unit=%2)."},
    {55, "A standard file cannot be specified for direct access file (unit=%1)."},
    {62, "An unformatted I/O statement cannot be executed for a terminal device (unit=%1)."},
    {64, "A sequential access I/O statement cannot be executed for a file connected for direct access (unit=%1)."},
    {65, "A file positioning statement cannot be executed for a file connected for direct access (unit=%1)."},
    {71, "An I/O statement cannot be executed for a special file (unit=%1)."},
    {72, "An I/O statement cannot be executed for a directory (unit=%1)."},
    {73, "A fortran buffer must be longer than the record length for a magnetic tape file(unit=%1)."},
    {74, "An unformatted I/O statement cannot be executed for a standard file (unit=%1)."},
    {80, "A direct access READ statement was executed past the end of file (unit=%1, rec=%2)."},
    {81, "Unit number %1 is out of range."},
    {82, "Record number %1 of a direct access I/O statement is less than one or greater than the maximum record number (unit=%2)."},
    {83, "If the length of a(an) %K1 specifier of an INQUIRE statement is not longer than that of the value to be assigned information may be lost."},
    {84, "If the NAME specifier length in an INQUIRE by unit %1 is not longer than that of the file name information may be lost."},
    {85, "If the NAME specifier length in an INQUIRE by file %1 is not longer than that of the file name information may be lost."},
    {86, "The value of the %K1 specifier in a(an) %K2 statement is invalid (unit=%3)."},
    {87, "A RECL specifier in an OPEN statement must be specified when the value of the ACCESS specifier is direct (unit=%1)."},
    {88, "A FILE specifier in an OPEN statement must be specified when the value of the STATUS specifier is new, old, shr or replace; or a named file can not be specified when the value of the STATUS specifier is scratch (unit=%1)."},
    {89, "The value of the ACTION specifier in an OPEN statement must not be read when the value of the STATUS specifier is new, scratch or replace (unit=%1)."},
    {97, "The value of the ACCESS specifier must be direct when the RECL specifier is specified (unit=%1)."},
    {102, "The value of the FILE specifier in an OPEN statement is invalid (unit=%1)."},
    {103, "The value of the FILE specifier in an INQUIRE statement is invalid."},
    {104, "The value of the ACCESS specifier must be sequential when a POSITION specifier is specified in an OPEN statement (unit=%1)."},
    {105, "The value of the STATUS specifier in an OPEN statement does not match the file status (unit=%1)."},
    {108, "A FILE specifier cannot be specified in an OPEN statement for a file of a special virtual file kind (unit=%1)."},
    {111, "A(an) %K1 statement cannot be executed after a(an) %K2 statement (unit=%3)."},
    {112, "A(an) %K1 statement cannot be executed for a unit in which the value of the ACTION specifier of an OPEN statement is %2 (unit=%3)."},
    {113, "A(an) %1 I/O statement cannot be executed for a unit connected to %2 (unit=%3)."},
    {114, "A direct access I/O statement cannot be executed for a unit which has not been connected by an OPEN statement (unit=%1)."},
    {115, "A %K1 statement cannot be executed after an endfile record is read (unit=%2)."},
    {118, "An unnecessary %K1 statement was executed (unit=%2)."},
    {119, "%K1 statement must be executed after %K2 statement (unit=%3)."},
    {120, "A sequential I/O statement cannot be executed for a unit connected for direct access (unit=%1)."},
    {122, "A direct access I/O statement cannot be executed for a unit connected for sequential access (unit=%1)."},
    {131, "The end of the character variable in an internal file I/O statement was detected."},
    {132, "End of record was detected in a format controlled read (unit=%1)."},
    {133, "The length of an output list item must not exceed that of a logical record (unit=%1)."},
    {134, "End of record was detected (unit=%1)."},
    {135, "The length words of an unformatted record do not match each other or the file (unit=%1)."},
    {137, "First array element in i/o list has higher address than last(unit=%1)."},
    {140, "Floating point conversion between IBM370 format and IEEE format must not be used for real(kind=16) or complex(kind=16) data (unit=%1)."},
    {141, "Exponent overflow occurred in a real(kind=4) floating point conversion between IBM370 format and IEEE format%1."},
    {142, "Exponent overflow occurred in a real(kind=8) floating point conversion between IBM370 format and IEEE format%1."},
    {143, "Exponent underflow occurred in a real(kind=4) floating point conversion between IBM370 format and IEEE format%1."},
    {144, "Exponent underflow occurred in a real(kind=8) floating point conversion between IBM370 format and IEEE format%1."},
    {145, "A NaN or Inf value was used in a real(kind=4) floating point conversion from IEEE format%1."},
    {146, "A NaN or Inf value was used in a real(kind=8) floating point conversion from IEEE format%1."},
    {147, "A missing bit error occurred in a floating point conversion between IBM370 format and IEEE format%1."},
    {151, "An invalid edit descriptor was specified for a character type list item (unit=%1)."},
    {152, "An edit descriptor does not match a list item type (unit=%1)."},
    {153, "A format specification must begin with a left parenthesis (unit=%1)."},
    {154, "The nesting level of a format specification item must not exceed 30 (unit=%1)."},
    {155, "The format specification has an invalid edit descriptor (unit=%1)."},
    {156, "The format specification has an invalid REPEAT specification (unit=%1)."},
    {157, "An invalid character %K1 was detected in the format specification (unit=%2)."},
    {158, "Some right parentheses are missing in the format specification (unit=%1)."},
    {159, "A character edit descriptor cannot be specified in the format specification for a READ statement (unit=%1)."},
    {162, "A repeatable edit descriptor must be specified in the format specification for a formatted I/O statement in which an I/O list is specified (unit=%1)."},
    {165, "The format variable does not hold the label of a FORMAT statement assigned to it by an ASSIGN statement (unit=%1)."},
    {171, "Integer(kind=1), integer(kind=2) or integer(kind=4) number (%1) is out of range (unit=%2)."},
    {172, "Integer(kind=8) number (%1) is out of range (unit=%2)."},
    {173, "Invalid decimal character %K1 was detected (unit=%2)."},
    {174, "Invalid hexadecimal character %K1 was detected (unit=%2)."},
    {175, "Invalid binary character %K1 was detected (unit=%2)."},
    {176, "Real number (%1) is out of range (unit=%2)."},
    {180, "The LIST-DIRECTED input data for a character type list item must be a character constant (unit=%1)."},
    {181, "The NAMELIST input data for a character type must be a character constant (item= %K1, unit=%2)."},
    {182, "A LIST-DIRECTED input data item for a non-character list item is a character constant (unit=%1)."},
    {183, "A NAMELIST input data item for a non-character item is a character constant (item= %K1, unit=%2)."},
    {184, "An invalid complex constant was detected in LIST-DIRECTED or NAMELIST input data (unit=%1)."},
    {185, "The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST input data (unit=%1)."},
    {186, "Item name %K1 was not found in the NAMELIST statement object list (unit=%2)."},
    {187, "An equal sign is missing in the NAMELIST input data (item= %K1, unit=%2)."},
    {188, "A subscript or substring expression is invalid in the NAMELIST input data (item=%K1, unit=%2)."},
    {189, "NAMELIST %K1 is invalid (unit=%2)."},
    {190, "Too many values are specified for item name %K1 in the NAMELIST input data (unit=%2)."},
    {201, "In %K1 intrinsic function, argument number must exceed 1."},
    {202, "In SIN(x) or COS(x), ABS(x).ge.8.23e+05 (x=%1)."},
    {203, "In DSIN(dx) or SIN(dx) or DCOS(dx) or COS(dx), DABS(dx).ge.3.53e+15 (dx=%1)."},
    {204, "In QSIN(qx) or SIN(qx) or QCOS(qx) or COS(qx), QABS(qx).ge.2**62*pi (qx=%1)."},
    {205, "In CSIN(cx) or SIN(cx) or CCOS(cx) or COS(cx), ABS(REAL(cx)).ge.8.23e+05 (REAL(cx)=%1)."},
    {206, "In CSIN(cx) or SIN(cx) or CCOS(cx) or COS(cx), ABS(AIMAG(cx)).ge.89.415 (AIMAG(cx)=%1)."},
    {207, "In CDSIN(cdx) or SIN(cdx) or CDCOS(cdx) or COS(cdx), DABS(DREAL(cdx)).ge.3.53e+15 (DREAL(cdx)=%1)."},
    {208, "In CDSIN(cdx) or SIN(cdx) or CDCOS(cdx) or COS(cdx), DABS(DIMAG(cdx)).ge.710.475 (DIMAG(cdx)=%1)."},
    {209, "In CQSIN(cqx) or SIN(cqx) or CQCOS(cqx) or COS(cqx), QABS(QREAL(cqx)).ge.2**62*pi (QREAL(cqx)=%1)."},
    {210, "In CQSIN(cqx) or SIN(cqx) or CQCOS(cqx) or COS(cqx), QABS(QIMAG(cqx)).ge.11357.125 (QIMAG(cqx)=%1)."},
    {211, "In TAN(x) or COTAN(x), ABS(x).ge.8.23e+05 (x=%1)."},
    {212, "In TAN(x) or COTAN(x), ABS(x) is close to singularity (x=%1)."},
    {213, "In DTAN(dx) or TAN(dx) or DCOTAN(dx) or COTAN(dx), DABS(dx).ge.3.53e+15 (dx=%1)."},
    {214, "In DTAN(dx) or TAN(dx) or DCOTAN(dx) or COTAN(dx), DABS(dx) is close to singularity (dx=%1)."},
    {215, "In QTAN(qx) or TAN(qx) or QCOTAN(qx) or COTAN(qx), QABS(qx).ge.2**62*pi (qx=%1)."},
    {216, "In QTAN(qx) or TAN(qx) or QCOTAN(qx) or COTAN(qx), QABS(qx) is close to singularity (qx=%1)."},
    {217, "In ASIN(x) or ACOS(x), ABS(x).gt.1.0 (x=%1)."},
    {218, "In DASIN(dx) or ASIN(dx) or DACOS(dx) or ACOS(dx), DABS(dx).gt.1.0 (dx=%1)."},
    {219, "In QASIN(qx) or ASIN(qx) or QACOS(qx) or ACOS(qx), QABS(qx).gt.1.0 (qx=%1)."},
    {220, "In ATAN2(x1,x2), x1.eq.0.0 .and. x2.eq.0.0."},
    {221, "In DATAN2(dx1,dx2) or ATAN2(dx1,dx2), dx1.eq.0.0 .and. dx2.eq.0.0."},
    {222, "In QATAN2(qx1,qx2) or ATAN2(qx1,qx2), qx1.eq.0.0 .and. qx2.eq.0.0."},
    {223, "In SINH(x) or COSH(x), ABS(x).ge.89.415 (x=%1)."},
    {224, "In DSINH(dx) or SINH(dx) or DCOSH(dx) or COSH(dx), DABS(dx).ge.710.475 (dx=%1)."},
    {225, "In QSINH(qx) or SINH(qx) or QCOSH(qx) or COSH(qx), QABS(qx).ge.11357.125 (qx=%1)."},
    {226, "In SQRT(x), x.lt.0.0 (x=%1)."},
    {227, "In DSQRT(dx) or SQRT(dx), dx.lt.0.0 (dx=%1)."},
    {228, "In QSQRT(qx) or SQRT(qx), qx.lt.0.0 (qx=%1)."},
    {229, "In EXP(x), x.ge.88.722 (x=%1)."},
    {230, "In DEXP(dx) or EXP(dx), dx.ge.709.782 (dx=%1)."},
    {231, "In QEXP(qx) or EXP(qx), qx.ge.11356.5 (qx=%1)."},
    {232, "In CEXP(cx) or EXP(cx), REAL(cx).ge.88.722 (REAL(cx)=%1)."},
    {233, "In CEXP(cx) or EXP(cx), ABS(AIMAG(cx)).ge.8.23e+05 (AIMAG(cx)=%1)."},
    {234, "In CDEXP(cdx) or EXP(cdx), DREAL(cdx).ge.709.782 (DREAL(cdx)=%1)."},
    {235, "In CDEXP(cdx) or EXP(cdx), DABS(DIMAG(cdx)).ge.3.53e+15 (DIMAG(cdx)=%1)."},
    {236, "In CQEXP(cqx) or EXP(cqx), QREAL(cqx).ge.11356.5 (QREAL(cqx)=%1)."},
    {237, "In CQEXP(cqx) or EXP(cqx), QABS(QIMAG(cqx)).ge.2**62*pi (QIMAG(cqx)=%1)."},
    {238, "In EXP2(x), x.ge.128.0 (x=%1)."},
    {239, "In DEXP2(dx) or EXP2(dx), dx.ge.1024.0 (dx=%1)."},
    {240, "In QEXP2(qx) or EXP2(qx), qx.ge.16384.0 (qx=%1)."},
    {241, "In EXP10(x), x.ge.38.531 (x=%1)."},
    {242, "In DEXP10(dx) or EXP10(dx), dx.ge.308.254 (dx=%1)."},
    {243, "In QEXP10(qx) or EXP10(qx), qx.ge.4932.0625 (qx=%1)."},
    {244, "In ALOG(x) or LOG(x) or ALOG10(x) or LOG10(x) or ALOG2(x) or LOG2(x), x.le.0.0 (x=%1)."},
    {245, "In DLOG(dx) or LOG(dx) or DLOG10(dx) or LOG10(dx) or DLOG2(dx) or LOG2(dx), dx.le.0.0 (dx=%1)."},
    {246, "In QLOG(qx) or LOG(qx) or QLOG10(qx) or LOG10(qx) or QLOG2(qx) or LOG2(qx), qx.le.0.0 (qx=%1)."},
    {247, "In CLOG(cx) or LOG(cx), cx.eq.(0.0, 0.0)."},
    {248, "In CDLOG(cdx) or LOG(cdx), cdx.eq.(0.0, 0.0)."},
    {249, "In CQLOG(cqx) or LOG(cqx), cqx.eq.(0.0, 0.0)."},
    {250, "In GAMMA(x), x.le.0.0 .or. x.ge.35.03986 (x=%1)."},
    {251, "In DGAMMA(dx) or GAMMA(dx), dx.le.0.0 .or. dx.ge.171.6243 (dx=%1)."},
    {252, "In QGAMMA(qx) or GAMMA(qx), qx.le.0.0 .or. qx.gt.1.755e+03 (qx=%1)."},
    {253, "In ALGAMA(x) or LGAMMA(x), x.le.0.0 .or. x.ge.0.403711e+37 (x=%1)."},
    {254, "In DLGAMA(dx) or LGAMMA(dx), dx.le.0.0 .or. dx.ge.2.55634e+305 (dx=%1)."},
    {255, "In QLGAMA(qx) or LGAMMA(qx), qx.le.0.0 .or. qx.gt.1.048e+4928 (qx=%1)."},
    {256, "In %K1 intrinsic function, a string contains a character not defined in the ASCII character set."},
    {257, "In %K1 intrinsic function, the second argument is out of range."},
    {259, "In ix1**ix2 (ix1, ix2:integer(kind=4)), ix1.eq.0 .and. ix2.lt.0 (ix2=%1)."},
    {260, "In ix1**ix2 (ix1, ix2:integer(kind=8)), ix1.eq.0 .and. ix2.lt.0 (ix2=%1)."},
    {261, "In x**ix (x:real(kind=4), ix:integer(kind=4)), x.eq.0.0 .and. ix.lt.0 (ix=%1)."},
    {262, "In x1**x2 (x1, x2:real(kind=4)), x1.eq.0.0 .and. x2.lt.0.0 (x2=%1)."},
    {263, "In x1**x2 (x1, x2:real(kind=4)), x1.lt.0.0 .and. x2.ne.0.0 (x1=%1, x2=%2)."},
    {264, "In dx**ix (dx:real(kind=8), ix:integer(kind=4)), dx.eq.0.0 .and. ix.lt.0 (ix=%1)."},
    {265, "In dx**ix (dx:real(kind=8), ix:integer(kind=8)), dx.eq.0.0 .and. ix.lt.0 (ix=%1)."},
    {266, "In dx1**dx2 (dx1, dx2:real(kind=8)), dx1.eq.0.0 .and. dx2.lt.0.0 (dx2=%1)."},
    {267, "In dx1**dx2 (dx1, dx2:real(kind=8)), dx1.lt.0.0 .and. dx2.ne.0.0 (dx1=%1, dx2=%2)."},
    {268, "In qx**ix (qx:real(kind=16), ix:integer(kind=4)), qx.eq.0.0 .and. ix.lt.0 (ix=%1)."},
    {269, "In qx**ix (qx:real(kind=16), ix:integer(kind=8)), qx.eq.0.0 .and. ix.lt.0 (ix=%1)."},
    {270, "In qx1**qx2 (qx1, qx2:real(kind=16)), qx1.eq.0.0 .and. qx2.lt.0.0 (qx2=%1)."},
    {271, "In qx1**qx2 (qx1, qx2:real(kind=16)), qx1.lt.0.0 .and. qx2.ne.0.0 (qx1=%1, qx2=%2)."},
    {272, "In qx1**qx2 (qx1, qx2:real(kind=16)), QABS(qx1**qx2).ge.2.0**16384.0 (qx1=%1, qx2=%2)."},
    {273, "In cx**ix (cx:complex(kind=4), ix:integer(kind=4)), cx.eq.(0.0, 0.0) .and. ix.lt.0 (ix=%1)."},
    {274, "In cdx**ix (cdx:complex(kind=8), ix:integer(kind=4)), cdx.eq.(0.0, 0.0) .and. ix.lt.0 (ix=%1)."},
    {275, "In cdx**ix (cdx:complex(kind=8), ix:integer(kind=8)), cdx.eq.(0.0, 0.0) .and. ix.lt.0 (ix=%1)."},
    {276, "In cqx**ix (cqx:complex(kind=16), ix:integer(kind=4)), cqx.eq.(0.0, 0.0) .and. ix.lt.0 (ix=%1)."},
    {277, "In cqx**ix (cqx:complex(kind=16), ix:integer(kind=8)), cqx.eq.(0.0, 0.0) .and. ix.lt.0 (ix=%1)."},
    {278, "In qx1/qx2 (qx1, qx2:real(kind=16)), QABS(qx1/qx2).ge.2**16384 (qx1=%1, qx2=%2)."},
    {279, "In qx1/qx2 (qx1, qx2:real(kind=16)), QABS(qx1/qx2).lt.2**(-16382) (qx1=%1, qx2=%2)."},
    {280, "In qx1/qx2 (qx1, qx2:real(kind=16)), qx2.eq.0.0."},
    {281, "In ix1, ix2 arithmetic function (ix1, ix2:integer(kind=8)), an overflow condition occurred."},
    {282, "In ix1/ix2 (ix1, ix2:integer(kind=8)), ix2.eq.0."},
    {291, "A floating point inexact result exception was detected."},
    {292, "An invalid floating point operation exception was detected."},
    {293, "Subscript out of range exception was detected."},
    {301, "In service subroutine clock, argument%1 is invalid (arg=%2)."},
    {302, "In service subroutine clock, the cpu time is out of range."},
    {303, "In service subroutine slite or slitet, the argument is invalid (arg=%1)."},
    {304, "The argument to the prnset service subroutine is invalid (arg=%1)."},
    {308, "An error was detected in the system service routine (system call=%1, errno=%2)."},
    {311, "The reference and definition types of function subprogram %K1 are different (reference type: %2, definition type: %3)."},
    {312, "The reference and definition lengths of function subprogram %K1 are different (reference length: %2, definition length: %3)."},
    {313, "The reference and definition number of arguments is different (actual number: %1, dummy number: %2)."},
    {314, "An attribute of argument %1 is inconsistent (actual argument %K2: %3, dummy argument %K4: %5)."},
    {315, "The type of argument %1 is inconsistent (actual argument %K2: %3, dummy argument %K4: %5)."},
    {316, "The array size of dummy argument %1 is greater than the usable size of the actual array (actual argument %K2: %3 bytes, dummy argument %K4: %5 bytes)."},
    {317, "The character length of dummy argument %1 is greater than the length of the actual argument (actual argument %K2: %3, dummy argument %K4: %5)."},
    {318, "There is an assignment to dummy argument %1, which is associated with a constant, an expression that is not a variable, do variable or variable with intent(in) attribute actual argument."},
    {319, "The size of array (%K1) must be a positive integer in array definition."},
    {320, "The subscript or substring %K1 is out of the specified range (reference value: %2, specification value: %3)."},
    {321, "The size of allocatable array (%K1) must be a positive integer in array definition."},
    {322, "Reference to dummy array element (%K1(%K2)) is outside the bounds of the actual argument."},
    {323, "The variable (%K1) has an undefined value."},
    {324, "Allocatable array (%K1) is not allocated."},
    {326, "Intent(in) dummy argument (%K1) is assigned a value in the subprogram (%K2)."},
    {327, "The area of dummy argument and another argument is overlapped by the actual argument (%K1) association. this area is defined in the subprogram (%K2)."},
    {329, "Two entities must be in shape conformance (%K1,%K2)."},
    {330, "Procedure (%K1) is illegally called."},
    {900, "A recursive call was detected in an error monitor. the first error is %1. the second error is %2."},
    {901, "An error was detected in the standard error output file (unit=%1)."},
    {902, "A recursive call error was detected."},
    {903, "Error number %1 was detected. maximum error count exceeded."},
    {904, "The total error count exceeds run-time option -e%1."},
    {905, "Error number %1 is out of range in the error control table."},
    {906, "Error number %1 of an unmodifiable table entry was specified."},
    {909, "An invalid run-time option was detected."},
    {910, "An error was detected in service subroutine %1 which was called from %2. the error code is %3."},
    {911, "A work area cannot be reserved because of insufficient space."},
    {912, "The dynamic temporary area cannot be reserved because of                             insufficient space. the used size is %1kb. the required size is %2kb."},
    {915, "The dynamic temporary area is allocated dynamically,                            the required maximum size is %1kb."},
    {917, "The total size of QTX ARRAY is greater than 2gb. the size is %1mb."},
    {921, "This specification is not supported."},
    {1001, "An ALLOCATE statement cannot be executed for an allocatable array %1 which is currently allocated."},
    {1002, "Upper or lower bound of explicit format specification in %1 is invalid."},
    {1003, "A DEALLOCATE statement cannot be executed for an allocatable array %1 which is not currently allocated."},
    {1004, "A DEALLOCATE statement cannot be executed for a pointer %1 which is currently disassociated."},
    {1005, "A DEALLOCATE statement cannot be executed for a pointer %1 whose target was not created by an ALLOCATE statement."},
    {1006, "The character lengths of the elements of an array must all be the same."},
    {1016, "Floating point stack overflow or underflow detected."},
    {1031, "An error was detected in posix thread function during the process for controlling MP(function name=%1, error number=%2)."},
    {1032, "Invalid letter is specified in the shell variable PARALLEL or OMP_NUM_THREADS. the value %1 is assigned to the parallel number of the automatic parallelization."},
    {1033, "The program was terminated during parallel processing."},
    {1034, "The parallel process was not executed."},
    {1035, "Deadlock error occurred."},
    {1036, "An invalid value is specified for chunk size specification of do directive."},
    {1037, "An invalid setting was detected for environment variavle OMP_SCHEDULE."},
    {1038, "The size of common block %K1 is specified THREADPRIVATE is greater than size of the common block declared a point in time."},
    {1039, "An error was detected in the parallel resource manager (event number=%1, error code=%2, error subcode=%3)."},
    {1040, "This program cannot be executed, because the number of threads specified by -Kinstance=N option and the actual number of threads are not equal."},
    {1041, "The number of threads cannot be changed when the environment variable RUVI_FASTOMP is TRUE."},
    {1042, "The value specified in the environment variable PARALLEL and OMP_NUM_THREADS are different when the environment variable RUVI_FASTOMP is TRUE. The value %1 is used as the value specified in the environment variable."},
    {1043, "A thread hardware barrier couldn't be used."},
    {1044, "A hardware exception was detected in a hardware barrier resource(exception kind=%1, resource type=%2)."},
    {1045, "An error was detected in a thread hardware barrier function(function name=%1, error number=%2)."},
    {1046, "An invalid value %1 is specified for num_threads clause of parallel directive. the default number of threads is used."},
    {1071, "%K1 cannot be executed for a file connected for direct access (unit=%2)."},
    {1072, "FSEEK function cannot be executed for file (unit=%1)."},
    {1111, "The file name specified with a shell variable is invalid (unit=%1)."},
    {1112, "The value of the ADVANCE specifier in an I/O statement is invalid (unit=%1)."},
    {1113, "The %K1 specifier in an I/O statement must not be specified when the value of the ADVANCE specifier is yes (unit=%2)."},
    {1114, "The value of recl or nextrec is out of range."},
    {1115, "The value of %K1 specifier in an OPEN statement is different from that currently in effect (unit=%2)."},
    {1116, "END= specifier must not be specified in a READ statement for a unit opened for TRANSPARENT access (unit=%1)."},
    {1117, "A named file must not be specified if the STATUS= specifier shall be specified with a value of SCRATCH (unit=%1)."},
    {1141, "%K1 cannot be executed:  file position beyond the endfile record in file (unit=%2)."},
    {1142, "%K1 cannot be executed for a unit connected for %K2 I/O (unit=%3)."},
    {1143, "%K1 cannot be executed after %K2 (unit=%3)."},
    {1144, "Console I/O with -win option not allowed under Windows 95, Windows 98 or Windows Me (unit=%1)."},
    {1145, "Null filename is not supported with -win -ngxn option (unit=%1)."},
    {1161, "End of record detected in nonadvancing read statement (unit=%1)."},
    {1162, "On %1 to a file connected for unformatted direct access, the %K2 must not specify more values than can fit into the %K3 (unit=%4)."},
    {1163, "The size of variables in the inquire by output list is out of range."},
    {1164, "The data transfer occurred past the offset maximum 2G bytes (unit=%1)."},
    {1181, "A character edit descriptor cannot be specified in the format specification of a READ statement (unit=%1)."},
    {1201, "Invalid octal character %1 was detected (unit=%2)."},
    {1202, "Invalid LOGICAL input (unit=%1)."},
    {1203, "Invalid COMPLEX input (unit=%1)."},
    {1301, "In MVBITS intrinsic subroutine, %K1 is out of range."},
    {1302, "In DATE_AND_TIME intrinsic subroutine, the character length of %K1 is too small."},
    {1303, "In DATE_AND_TIME intrinsic subroutine, the array size of VALUES is too small."},
    {1304, "In RANDOM_SEED intrinsic subroutine, the size of %K1 must be greater than or equal to the value of SIZE."},
    {1305, "In RANDOM_SEED intrinsic subroutine, there must either be exactly one or zero arguments present."},
    {1351, "In SINQ(x) or COSQ(x), ABS(x).ge.5.24e+05 (x=%1)."},
    {1352, "In DSINQ(dx) or DCOSQ(dx), DABS(dx).ge.2.25e+15 (dx=%1)."},
    {1353, "In TANQ(x) or COTANQ(x), ABS(x).ge.5.24e+05 (x=%1)."},
    {1354, "In DTANQ(dx) or DCOTANQ(dx), DABS(dx).ge.2.25e+15 (dx=%1)."},
    {1355, "In TANQ(x) or COTANQ(x), ABS(x) is close to singularity (x=%1)."},
    {1356, "In DTANQ(dx) or TANQ(dx) or DCOTANQ(dx) or COTANQ(dx), DABS(dx) is close to singularity (dx=%1)."},
    {1357, "In ASINQ(x) or ACOSQ(x), ABS(x).gt.1.0 (x=%1)."},
    {1358, "In DASINQ(dx) or ASINQ(dx) or DACOSQ(dx) or ACOSQ(dx), DABS(dx).gt.1.0 (dx=%1)."},
    {1359, "In ATAN2Q(x1,x2), x1.eq.0.0 .and. x2.eq.0.0."},
    {1360, "In DATAN2Q(dx1,dx2) or ATAN2Q(dx1,dx2), dx1.eq.0.0 .and. dx2.eq.0.0."},
    {1361, "In SIND(x) or COSD(x), ABS(x).ge.4.72e+07 (x=%1)."},
    {1362, "In DSIND(dx) or SIND(dx) or DCOSD(dx) or COSD(dx), DABS(dx).ge.2.03e+17 (dx=%1)."},
    {1363, "In TAND(x) or COTAND(x), ABS(x).ge.4.72e+07 (x=%1)."},
    {1364, "In DTAND(dx) or TAND(dx) or DCOTAND(dx) or COTAND(dx), DABS(dx).ge.2.03e+17 (dx=%1)."},
    {1365, "In TAND(x) or COTAND(x), ABS(x) is close to singularity (x=%1)."},
    {1366, "In DTAND(dx) or TAND(dx) or DCOTAND(dx) or COTAND(dx), DABS(dx) is close to singularity (dx=%1)."},
    {1367, "In ASIND(x) or ACOSD(x), ABS(x).gt.1.0 (x=%1)."},
    {1368, "In DASIND(dx) or ASIND(dx) or DACOSD(dx) or ACOSD(dx), DABS(dx).gt.1.0 (dx=%1)."},
    {1369, "In ATAN2D(x1,x2), x1.eq.0.0 .and. x2.eq.0.0."},
    {1370, "In DATAN2D(dx1,dx2) or ATAN2D(dx1,dx2), dx1.eq.0.0 .and. dx2.eq.0.0."},
    {1371, "In ISHFTC intrinsic function, %K1 is out of range."},
    {1372, "In IBITS intrinsic function, %K1 is out of range."},
    {1373, "In ISHFT intrinsic function, SHIFT is out of range."},
    {1374, "In DOT_PRODUCT intrinsic function, the shape of VECTOR_A and VECTOR_B must be the same."},
    {1375, "In MATMUL intrinsic function, the size of the last dimension of MATRIX_A and the size of the first dimension of MATRIX_B must be the same."},
    {1376, "In SPREAD intrinsic function, the value of DIM must be positive and must not be greater than the rank of SOURCE plus 1."},
    {1377, "In %K1 intrinsic function, the value of DIM must be positive and must not be greater than the rank of %K2."},
    {1378, "In %K1 intrinsic function, the shape of ARRAY and MASK must be conformable."},
    {1379, "In %K1 intrinsic function, the shape of ARRAY and MASK must be conformable."},
    {1380, "In PACK intrinsic function, the shape of ARRAY and MASK must be conformable."},
    {1381, "In PACK intrinsic function, the number of elements in VECTOR must be greater than of equal to the total number of TRUE elements of MASK."},
    {1382, "In UNPACK intrinsic function, the number of elements in VECTOR must be greater than or equal to the total number of TRUE elements of MASK."},
    {1383, "In UNPACK intrinsic function, the shape of MASK and FIELD must be conformable."},
    {1384, "In %K1 intrinsic function, the value of DIM must be positive and must not be greater than the rank of ARRAY."},
    {1385, "In %K1 intrinsic function, the shape of SHIFT is invalid."},
    {1386, "In EOSHIFT intrinsic function, the shape of BOUNDARY is invalid."},
    {1387, "In RESHAPE intrinsic function, the size of SOURCE must be greater than or equal to the product of the elements of SHAPE."},
    {1388, "In RESHAPE intrinsic function, the size of SHAPE must be positive and less than 8."},
    {1389, "In RESHAPE intrinsic function, the value of each element of SHAPE must be non-negative."},
    {1390, "In RESHAPE intrinsic function, ORDER must have the same shape as SHAPE."},
    {1391, "In RESHAPE intrinsic function, the value of the elements of ORDER must be a permutation of the numbers 1 to size of SHAPE."},
    {1392, "In REPEAT intrinsic function, NCOPIES must not be negative."},
    {1393, "In NEAREST intrinsic function, S must not equal 0."},
    {1394, "In %K1 intrinsic function, if ARRAY is an assumed size array DIM must be present and have a positive value less than the rank of ARRAY."},
    {1395, "In %K1 intrinsic function, %K2 and %K3 must have the same type parameters."},
    {1396, "In MODULO intrinsic function, P must not equal 0."},
    {1397, "In qx1, qx2 arithmetic function (qx1, qx2:real(kind=16)), an overflow condition occurred."},
    {1398, "In qx1*qx2 arithmetic function (qx1, qx2:real(kind=16)), an underflow condition occurred."},
    {1399, "In QTANQ(qx) or TANQ(qx) or QCOTANQ(qx) or COTANQ(qx), QABS(qx) is close to singularity (qx=%1)."},
    {1400, "In QASINQ(qx) or ASINQ(qx) or QACOSQ(qx) or ACOSQ(qx), QABS(qx).gt.1.0 (qx=%1)."},
    {1401, "In QATAN2Q(qx1,qx2) or ATAN2Q(qx1,qx2), qx1.eq.0.0 .and. qx2.eq.0.0."},
    {1402, "In QSIND(qx) or SIND(qx) or QCOSD(qx) or COSD(qx), QABS(qx).ge.2**62*180 (qx=%1)."},
    {1403, "In QTAND(qx) or TAND(qx) or QCOTAND(qx) or COTAND(qx), QABS(qx).ge.2**63*90 (qx=%1)."},
    {1404, "In QTAND(qx) or TAND(qx) or QCOTAND(qx) or COTAND(qx), QABS(qx) is close to singularity (qx=%1)."},
    {1405, "In QASIND(qx) or ASIND(qx) or QACOSD(qx) or ACOSD(qx), QABS(qx).gt.1.0 (qx=%1)."},
    {1406, "In QATAN2D(qx1,qx2) or ATAN2D(qx1,qx2), qx1.eq.0.0 .and. qx2.eq.0.0."},
    {1407, "In CSINQ(cx) or SINQ(cx) or CCOSQ(cx) or COSQ(cx), ABS(REAL(cx)).ge.5.24e05 (REAL(cx)=%1)."},
    {1408, "In CSINQ(cx) or SINQ(cx) or CCOSQ(cx) or COSQ(cx), ABS(AIMAG(cx)).ge.56.92 (AIMAG(cx)=%1)."},
    {1409, "In CDSINQ(cdx) or SINQ(cdx) or CDCOSQ(cdx) or COSQ(cdx), DABS(DREAL(cdx)).ge.2.25e+15 (DREAL(cdx)=%1)."},
    {1410, "In CDSINQ(cdx) or SINQ(cdx) or CDCOSQ(cdx) or COSQ(cdx), DABS(DIMAG(cdx)).ge.452.30 (DIMAG(cdx)=%1)."},
    {1411, "In CQSINQ(cqx) or SINQ(cqx) or CQCOSQ(cqx) or COSQ(cqx), QABS(QREAL(cqx)).ge.2**63 (QREAL(cqx)=%1)."},
    {1412, "In CQSINQ(cqx) or SINQ(cqx) or CQCOSQ(cqx) or COSQ(cqx), QABS(QIMAG(cqx)).ge.7230.125 (QIMAG(cqx)=%1)."},
    {1413, "In x**ix (x:real(kind=4), ix:integer(kind=8)), x.eq.0.0 .and. ix.lt.0 (ix=%1)."},
    {1414, "In cx**ix (cx:complex(kind=4), ix:integer(kind=8)), cx.eq.(0.0, 0.0) .and. ix.lt.0 (ix=%1)."},
    {1415, "In SELECTED_REAL_KIND intrinsic function, at least one argument must be present."},
    {1416, "In x1**x2 function (x1, x2:real(kind=4)), ABS(x1**x2).ge.2**128 (x1=%1, x2=%2)."},
    {1417, "In dx1**dx2 function (dx1, dx2:real(kind=8)), DABS(dx1**dx2).ge.2**1024 (dx1=%1, dx2=%2)."},
    {1418, "In PACK intrinsic function, the number of elements of VECTOR must be greater than or equal to the size of ARRAY if MASK is scalar with the value TRUE."},
    {1419, "In EOSHIFT intrinsic function, BOUNDARY must not be omitted if ARRAY is of derived type."},
    {1551, "In the service function FSEEK, the %1 argument is invalid (arg=%2)."},
    {1561, "A component of the derived type in argument %1 does not match between call and declaration."},
    {1562, "The substring ( %K1(%K2) ) has length zero."},
    {1563, "The program was terminated by xkwz."},
    {1564, "An error was detected in the Fortran run-time library (func=%1, error=%2)."},
    {1565, "Overflow or underflow was detected during addition of the first subscript and the stride (array name: %K1, subscript value: %2, specification value: %3)."},
    {1566, "Subscript out of range for array %K1 (subscript: %2, declared size: %3)."},
    {1567, "The array ( %K1(%K2) ) has size zero."},
    {1568, "Object not associated with a dummy argument ( %K1 )."},
    {1569, "A procedure (%K1) should have an explicit interface."},
    {1570, "For dummy argument %1 , rank of assumed-shape array must be the same as the actual argument in '%K2' (actual argument :%3, dummy argument :%4)."},
    {1571, "A character length of a assumed-shape array argument %1 is different (actual argument : %2, dummy argument : %3)."},
    {1572, "The pointer %K1 is not associated."},
    {1573, "The value of the incrementation parameter is zero%K1"},
    {1574, "Do variable %K1 cannot be redefined in range of do construct."},
    {1575, "The optional dummy argument (%K1) is not associated with actual argument."},
    {1581, "The %K1 service routine is not implemented in %K2."},
    {1582, "The %K1 service routine returns the year using only the last two digits."},
    {1651, "%K1 is found (unit=%2)."},
};

constexpr std::size_t text_count = std::size(message_texts);

constexpr bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr char mark = '\xff';

// An insert at t[i]: its length in the text (0 when none) and whether it
// keeps its case.
constexpr std::size_t insert_at(std::string_view t, std::size_t i, bool *keeps_case)
{
    if (t[i] != '%')
        return 0;
    if (i + 1 < t.size() && is_digit(t[i + 1])) {
        *keeps_case = false;
        return 2;
    }
    if (i + 2 < t.size() && t[i + 1] == 'K' && is_digit(t[i + 2])) {
        *keeps_case = true;
        return 3;
    }
    return 0;
}

// Whether t[i] starts or continues a part that keeps its case.
constexpr bool marked_at(std::string_view t, std::size_t i)
{
    bool keeps = false;
    if (insert_at(t, i, &keeps) != 0)
        return keeps;
    if (!is_upper(t[i]))
        return false;
    // The first letter is capitalised by the line conversion anyway.
    if (i == 0) {
        bool next_keeps = false;
        return i + 1 < t.size() && (is_upper(t[i + 1]) || (insert_at(t, 1, &next_keeps) && next_keeps));
    }
    return true;
}

// Renders the stored form of t into sink: put(c) for each byte, cut() at
// each insert.
template <class Sink> constexpr void render(std::string_view t, Sink &sink)
{
    bool in_mark = false;
    for (std::size_t i = 0; i < t.size();) {
        bool keeps = false;
        std::size_t ins = insert_at(t, i, &keeps);
        if (ins != 0) {
            if (keeps != in_mark) {
                sink.put(mark);
                in_mark = keeps;
            }
            sink.cut();
            i += ins;
            continue;
        }
        char c = t[i];
        if (marked_at(t, i)) {
            if (!in_mark) {
                sink.put(mark);
                in_mark = true;
            }
        } else if (in_mark) {
            // Digits and underscores inside a name stay in its part.
            std::size_t j = i;
            while (j < t.size() && (is_digit(t[j]) || t[j] == '_'))
                ++j;
            if (j == i || j == t.size() || !marked_at(t, j)) {
                sink.put(mark);
                in_mark = false;
            }
        }
        sink.put(is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c);
        ++i;
    }
    if (in_mark)
        sink.put(mark);
}

// Counts the stored bytes and records where the fragments begin.
struct Layout {
    std::size_t size = 0;
    std::size_t cuts = 0;
    std::size_t cut_at[8] = {};
    constexpr void put(char) { ++size; }
    constexpr void cut()
    {
        if (cuts < 8)
            cut_at[cuts] = size;
        ++cuts;
    }
};

constexpr Layout layout_of(std::string_view t)
{
    Layout l;
    render(t, l);
    return l;
}

constexpr std::size_t blob_size = [] {
    std::size_t n = 0;
    for (const MessageText &m : message_texts)
        n += layout_of(m.text).size;
    return n;
}();

constexpr std::array<std::size_t, text_count> text_offsets = [] {
    std::array<std::size_t, text_count> offsets{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < text_count; ++i) {
        offsets[i] = n;
        n += layout_of(message_texts[i].text).size;
    }
    return offsets;
}();

struct Writer {
    std::array<char, blob_size> *blob;
    std::size_t at;
    constexpr void put(char c) { (*blob)[at++] = c; }
    constexpr void cut() {}
};

constexpr std::array<char, blob_size> blob = [] {
    std::array<char, blob_size> b{};
    for (std::size_t i = 0; i < text_count; ++i) {
        Writer w{&b, text_offsets[i]};
        render(message_texts[i].text, w);
    }
    return b;
}();

// The ranges of the ten sets, in order.
constexpr MessageRange set1_ranges[] = {{3, 9}, {10, 18}, {21, 32}, {0, 0}};
constexpr MessageRange set2_ranges[] = {{41, 80}, {81, 108}, {111, 122}, {0, 0}};
constexpr MessageRange set3_ranges[] = {{131, 147}, {151, 162}, {165, 165}, {171, 190}, {0, 0}};
constexpr MessageRange set4_ranges[] = {{201, 257}, {259, 293}, {0, 0}};
constexpr MessageRange set5_ranges[] = {{301, 308}, {311, 330}, {900, 922}, {0, 0}};
constexpr MessageRange set6_ranges[] = {{1001, 1006}, {1016, 1016}, {1031, 1046}, {0, 0}};
constexpr MessageRange set7_ranges[] = {{1051, 1051}, {1071, 1072}, {1111, 1117}, {1141, 1145},
                                        {1161, 1164}, {1181, 1181}, {1201, 1203}, {1231, 1231},
                                        {0, 0}};
constexpr MessageRange set8_ranges[] = {{1301, 1305}, {1351, 1419}, {0, 0}};
constexpr MessageRange set9_ranges[] = {{1551, 1551}, {1561, 1575}, {1581, 1582}, {0, 0}};
constexpr MessageRange set10_ranges[] = {{1651, 1651}, {0, 0}};

constexpr const MessageRange *all_sets[] = {set1_ranges, set2_ranges, set3_ranges, set4_ranges,
                                            set5_ranges, set6_ranges, set7_ranges, set8_ranges,
                                            set9_ranges, set10_ranges};

constexpr std::size_t record_count = [] {
    std::size_t n = 0;
    for (const MessageRange *r : all_sets)
        for (; r->first != 0; ++r)
            n += static_cast<std::size_t>(r->last - r->first + 1);
    return n;
}();

constexpr MessageRecord make_record(std::int32_t number)
{
    MessageRecord rec{};
    for (std::size_t i = 0; i < text_count; ++i) {
        if (message_texts[i].number != number)
            continue;
        Layout l = layout_of(message_texts[i].text);
        const char *base = blob.data() + text_offsets[i];
        rec.total_length = static_cast<std::uint8_t>(l.size);
        rec.insert_count = static_cast<std::uint8_t>(l.cuts);
        std::size_t start = 0;
        for (std::size_t f = 0; f <= l.cuts; ++f) {
            std::size_t end = f < l.cuts ? l.cut_at[f] : l.size;
            if (f == l.cuts && end == start && f > 0)
                break;
            rec.fragment[f] = base + start;
            rec.fragment_length[f] = static_cast<std::uint8_t>(end - start);
            start = end;
        }
        break;
    }
    return rec;
}

constexpr std::array<MessageRecord, record_count> records = [] {
    std::array<MessageRecord, record_count> recs{};
    std::size_t k = 0;
    for (const MessageRange *r : all_sets)
        for (; r->first != 0; ++r)
            for (std::int32_t n = r->first; n <= r->last; ++n)
                recs[k++] = make_record(n);
    return recs;
}();

// Every text fits a record and lies in a range.
constexpr bool texts_fit = [] {
    for (const MessageText &m : message_texts) {
        Layout l = layout_of(m.text);
        if (l.size > 255 || l.cuts > 5)
            return false;
        bool in_range = false;
        for (const MessageRange *r : all_sets)
            for (; r->first != 0; ++r)
                in_range = in_range || (m.number >= r->first && m.number <= r->last);
        if (!in_range)
            return false;
    }
    for (std::size_t i = 1; i < text_count; ++i)
        if (message_texts[i].number <= message_texts[i - 1].number)
            return false;
    return true;
}();
static_assert(texts_fit, "a message text is too long, has too many inserts, is out of order or in no range");

// The record arrays of a set's ranges.
template <std::size_t N> constexpr std::array<const MessageRecord *, N> bases_of(const MessageRange *set)
{
    std::array<const MessageRecord *, N> bases{};
    std::size_t k = 0;
    for (const MessageRange *s : all_sets) {
        for (const MessageRange *r = s; r->first != 0; ++r) {
            if (s == set) {
                std::size_t i = static_cast<std::size_t>(r - s);
                bases[i] = records.data() + k;
            }
            k += static_cast<std::size_t>(r->last - r->first + 1);
        }
    }
    return bases;
}

constexpr auto set1_bases = bases_of<std::size(set1_ranges) - 1>(set1_ranges);
constexpr auto set2_bases = bases_of<std::size(set2_ranges) - 1>(set2_ranges);
constexpr auto set3_bases = bases_of<std::size(set3_ranges) - 1>(set3_ranges);
constexpr auto set4_bases = bases_of<std::size(set4_ranges) - 1>(set4_ranges);
constexpr auto set5_bases = bases_of<std::size(set5_ranges) - 1>(set5_ranges);
constexpr auto set6_bases = bases_of<std::size(set6_ranges) - 1>(set6_ranges);
constexpr auto set7_bases = bases_of<std::size(set7_ranges) - 1>(set7_ranges);
constexpr auto set8_bases = bases_of<std::size(set8_ranges) - 1>(set8_ranges);
constexpr auto set9_bases = bases_of<std::size(set9_ranges) - 1>(set9_ranges);
constexpr auto set10_bases = bases_of<std::size(set10_ranges) - 1>(set10_ranges);

constexpr MessageSet set1{set1_bases.data(), set1_ranges};
constexpr MessageSet set2{set2_bases.data(), set2_ranges};
constexpr MessageSet set3{set3_bases.data(), set3_ranges};
constexpr MessageSet set4{set4_bases.data(), set4_ranges};
constexpr MessageSet set5{set5_bases.data(), set5_ranges};
constexpr MessageSet set6{set6_bases.data(), set6_ranges};
constexpr MessageSet set7{set7_bases.data(), set7_ranges};
constexpr MessageSet set8{set8_bases.data(), set8_ranges};
constexpr MessageSet set9{set9_bases.data(), set9_ranges};
constexpr MessageSet set10{set10_bases.data(), set10_ranges};

} // namespace

std::string_view message_text(std::int32_t number)
{
    for (const MessageText &m : message_texts)
        if (m.number == number)
            return m.text;
    return {};
}

extern const MessageSetIndex txt_itbl[] = {
    {40, rzv_ems1},   {130, rzv_ems2},  {200, rzv_ems3},  {300, rzv_ems4},  {999, rzv_ems5},
    {1050, rzv_emsx}, {1300, rzv_emsi}, {1550, rzv_emsf}, {1650, rzv_emss}, {1899, rzv_emso},
    {0, nullptr},
};

} // namespace rzv

using namespace rzv;

extern "C" {

RZV_CDECL const MessageSet *rzv_ems1() { return &set1; }
RZV_CDECL const MessageSet *rzv_ems2() { return &set2; }
RZV_CDECL const MessageSet *rzv_ems3() { return &set3; }
RZV_CDECL const MessageSet *rzv_ems4() { return &set4; }
RZV_CDECL const MessageSet *rzv_ems5() { return &set5; }
RZV_CDECL const MessageSet *rzv_emsx() { return &set6; }
RZV_CDECL const MessageSet *rzv_emsi() { return &set7; }
RZV_CDECL const MessageSet *rzv_emsf() { return &set8; }
RZV_CDECL const MessageSet *rzv_emss() { return &set9; }
RZV_CDECL const MessageSet *rzv_emso() { return &set10; }

RZV_CDECL const MessageRecord *rzv_etxt(std::int32_t number)
{
    for (const MessageSetIndex *s = txt_itbl; s->limit != 0; ++s) {
        if (s->limit < number)
            continue;
        const MessageSet *set = s->routine();
        for (std::size_t i = 0; set->ranges[i].first != 0; ++i) {
            const MessageRange &r = set->ranges[i];
            if (number >= r.first && number <= r.last)
                return set->bases[i] + (number - r.first);
        }
        return nullptr;
    }
    return nullptr;
}

} // extern "C"

C     OLD STYLE INVENTORY AND STATISTICS PROGRAM                        LEG00010
C     COMMON BLOCKS, EQUIVALENCE, DATA, STATEMENT FUNCTIONS             LEG00020
*     ARITHMETIC IF, COMPUTED AND ASSIGNED GO TO, ALTERNATE RETURNS     LEG00030
                                                                        LEG00040
      PROGRAM LEGACY                                                    LEG00050
      IMPLICIT NONE                                                     LEG00060
      INTEGER N, I, K, IBIG, ISUM, LAB                                  LEG00070
      REAL X(20), SUMX, AVG, POLY, T, A2, B2                            LEG00080
      INTEGER IW(4)                                                     LEG00090
      REAL W(4)                                                         LEG00100
      DOUBLE PRECISION D                                                LEG00110
      INTEGER ID(2)                                                     LEG00120
      COMMON /STATS/ N, SUMX, AVG                                       LEG00130
      COMMON /TABLE/ X                                                  LEG00140
      EQUIVALENCE (IW(1), W(1))                                         LEG00150
      EQUIVALENCE (D, ID(1))                                            LEG00160
      INTEGER KOUNT(5)                                                  LEG00170
      CHARACTER*6 NAMES(3)                                              LEG00180
      DATA KOUNT /3*0, 2*7/                                             LEG00190
      DATA NAMES /'ALPHA ', 2*'BETA  '/                                 LEG00200
      DATA IBIG /0/, T /1.5/                                            LEG00210
C     STATEMENT FUNCTIONS                                               LEG00220
      POLY(T) = 2.0*T*T - 3.0*T + 1.0                                   LEG00230
      A2(T, B2) = SQRT(T*T + B2*B2)                                     LEG00240
                                                                        LEG00250
      N = 12                                                            LEG00260
      DO 10 I = 1, N                                                    LEG00270
         X(I) = REAL(MOD(I*7, 13)) - 4.0                                LEG00280
   10 CONTINUE                                                          LEG00290
      CALL STAT1                                                        LEG00300
      WRITE (6, 900) N, SUMX, AVG                                       LEG00310
  900 FORMAT (1X, 5HN   =, I4, 2X, 4HSUM=, F8.2, 2X, 4HAVG=, F8.3)      LEG00320
      WRITE (6, 901) KOUNT, (NAMES(I), I = 1, 3)                        LEG00330
  901 FORMAT (1X, 6HKOUNT:, 5I3, 1X, 3(A6, 1X))                         LEG00340
      WRITE (6, 902) POLY(0.0), POLY(1.5), POLY(T+1.0), A2(3.0, 4.0)    LEG00350
  902 FORMAT (1X, 'POLY ', 3F8.3, ' HYPOT ', F6.2)                      LEG00360
C     ARITHMETIC IF CLASSIFIES EACH VALUE                               LEG00370
      DO 20 I = 1, N                                                    LEG00380
         IF (X(I)) 11, 12, 13                                           LEG00390
   11    KOUNT(1) = KOUNT(1) + 1                                        LEG00400
         GO TO 20                                                       LEG00410
   12    KOUNT(2) = KOUNT(2) + 1                                        LEG00420
         GO TO 20                                                       LEG00430
   13    KOUNT(3) = KOUNT(3) + 1                                        LEG00440
   20 CONTINUE                                                          LEG00450
      WRITE (6, 903) (KOUNT(I), I = 1, 3)                               LEG00460
  903 FORMAT (1X, 10HNEG/ZR/POS, 3I4)                                   LEG00470
C     COMPUTED GO TO                                                    LEG00480
      ISUM = 0                                                          LEG00490
      DO 40 I = 1, 5                                                    LEG00500
         K = MOD(I, 4)                                                  LEG00510
         GO TO (31, 32, 33), K                                          LEG00520
         ISUM = ISUM + 1000                                             LEG00530
         GO TO 40                                                       LEG00540
   31    ISUM = ISUM + 1                                                LEG00550
         GO TO 40                                                       LEG00560
   32    ISUM = ISUM + 10                                               LEG00570
         GO TO 40                                                       LEG00580
   33    ISUM = ISUM + 100                                              LEG00590
   40 CONTINUE                                                          LEG00600
      WRITE (6, 904) ISUM                                               LEG00610
  904 FORMAT (1X, 'COMPUTED GOTO SUM', I6)                              LEG00620
C     ASSIGNED GO TO                                                    LEG00630
      ASSIGN 51 TO LAB                                                  LEG00640
      K = 0                                                             LEG00650
   50 K = K + 1                                                         LEG00660
      GO TO LAB, (51, 52)                                               LEG00670
   51 WRITE (6, 905) K                                                  LEG00680
  905 FORMAT (1X, 'AT 51 K=', I2)                                       LEG00690
      ASSIGN 52 TO LAB                                                  LEG00700
      GO TO 50                                                          LEG00710
   52 WRITE (6, 906) K                                                  LEG00720
  906 FORMAT (1X, 'AT 52 K=', I2)                                       LEG00730
C     EQUIVALENCE: SAME STORAGE SEEN AS INTEGER AND REAL                LEG00740
      W(1) = 1.0                                                        LEG00750
      W(2) = -2.0                                                       LEG00760
      IW(3) = 0                                                         LEG00770
      W(4) = 0.5                                                        LEG00780
      WRITE (6, 907) IW(1), IW(2), W(3), IW(4)                          LEG00790
  907 FORMAT (1X, 'EQUIV ', Z8.8, 1X, Z8.8, F5.1, 1X, Z8.8)             LEG00800
      D = 1.0D0                                                         LEG00810
      WRITE (6, 908) ID(1), ID(2)                                       LEG00820
  908 FORMAT (1X, 'DBLE WORDS ', Z8.8, 1X, Z8.8)                        LEG00830
C     ALTERNATE RETURNS                                                 LEG00840
      DO 60 I = -1, 2                                                   LEG00850
         CALL CLASS(I, *61, *62)                                        LEG00860
         WRITE (6, 909) I, 'NORMAL'                                     LEG00870
         GO TO 60                                                       LEG00880
   61    WRITE (6, 909) I, 'FIRST'                                      LEG00890
         GO TO 60                                                       LEG00900
   62    WRITE (6, 909) I, 'SECOND'                                     LEG00910
   60 CONTINUE                                                          LEG00920
  909 FORMAT (1X, 'CLASS', I3, 1X, A)                                   LEG00930
      CALL SCALE(2.0)                                                   LEG00940
      CALL STAT1                                                        LEG00950
      WRITE (6, 900) N, SUMX, AVG                                       LEG00960
      CALL BIGGST(IBIG)                                                 LEG00970
      WRITE (6, 910) IBIG, X(IBIG)                                      LEG00980
  910 FORMAT (1X, 'BIGGEST AT', I3, ' VALUE', F7.2)                     LEG00990
      CALL PARAMS                                                       LEG00995
      CALL HOLL                                                         LEG01000
      STOP                                                              LEG01010
      END                                                               LEG01020
                                                                        LEG01030
      SUBROUTINE STAT1                                                  LEG01040
      INTEGER N, I                                                      LEG01050
      REAL X(20), SUMX, AVG                                             LEG01060
      COMMON /STATS/ N, SUMX, AVG                                       LEG01070
      COMMON /TABLE/ X                                                  LEG01080
      SUMX = 0.0                                                        LEG01090
      DO 5 I = 1, N                                                     LEG01100
    5 SUMX = SUMX + X(I)                                                LEG01110
      AVG = SUMX / FLOAT(N)                                             LEG01120
      RETURN                                                            LEG01130
      END                                                               LEG01140
                                                                        LEG01150
      SUBROUTINE CLASS(I, *, *)                                         LEG01160
      INTEGER I                                                         LEG01170
      IF (I) 1, 2, 3                                                    LEG01180
    1 RETURN 1                                                          LEG01190
    2 RETURN 2                                                          LEG01200
    3 RETURN                                                            LEG01210
      END                                                               LEG01220
                                                                        LEG01230
      SUBROUTINE SCALE(F)                                               LEG01240
      REAL F                                                            LEG01250
      COMMON /STATS/ M, S, A                                            LEG01260
      COMMON /TABLE/ Y(20)                                              LEG01270
      DO 7 J = 1, M                                                     LEG01280
         Y(J) = Y(J) * F                                                LEG01290
    7 CONTINUE                                                          LEG01300
      M = M - 2                                                         LEG01310
      END                                                               LEG01320
                                                                        LEG01330
      SUBROUTINE BIGGST(IB)                                             LEG01340
      COMMON /STATS/ N, SX, AV                                          LEG01350
      COMMON /TABLE/ X(20)                                              LEG01360
      IB = 1                                                            LEG01370
      DO 8 I = 2, N                                                     LEG01380
         IF (X(I) .GT. X(IB)) IB = I                                    LEG01390
    8 CONTINUE                                                          LEG01400
      END                                                               LEG01410
                                                                        LEG01420
      SUBROUTINE HOLL                                                   LEG01430
      INTEGER J                                                         LEG01440
      CHARACTER*20 LINE                                                 LEG01450
      WRITE (LINE, 100) 12                                              LEG01460
  100 FORMAT (3HNO., I3, 8H ITEMS  )                                    LEG01470
      WRITE (6, 101) LINE                                               LEG01480
  101 FORMAT (1X, 1H[, A20, 1H])                                        LEG01490
      DO 102 J = 1, 3                                                   LEG01500
         WRITE (6, 103) J, J*J                                          LEG01510
  102 CONTINUE                                                          LEG01520
  103 FORMAT (1X, 2HJ=, I1, 5H SQR=, I2)                                LEG01530
      END                                                               LEG01540
                                                                        LEG01550
      SUBROUTINE PARAMS                                                 LEG01560
C     BLOCK DATA VALUES, SEEN THROUGH AN EQUIVALENCE INTO THE COMMON    LEG01570
      INTEGER IP(6), JP(3), KP                                          LEG01580
      REAL RP(2)                                                        LEG01590
      COMMON /PARMS/ IP, RP                                             LEG01600
      EQUIVALENCE (IP(4), JP(1)), (IP(2), KP)                           LEG01610
      WRITE (6, 200) IP, RP                                             LEG01620
  200 FORMAT (1X, 7HPARAMS , 6I4, 2F6.2)                                LEG01630
      WRITE (6, 201) JP, KP                                             LEG01640
  201 FORMAT (1X, 4HJP= , 3I4, 5H  KP=, I4)                             LEG01650
      JP(3) = -1                                                        LEG01660
      KP = KP * 10                                                      LEG01670
      WRITE (6, 200) IP, RP                                             LEG01680
      END                                                               LEG01690
                                                                        LEG01700
      BLOCK DATA INIT                                                   LEG01710
      INTEGER IP(6)                                                     LEG01720
      REAL RP(2)                                                        LEG01730
      COMMON /PARMS/ IP, RP                                             LEG01740
      DATA IP /2*1, 3*5, 9/, RP /1.25, -0.5/                            LEG01750
      END                                                               LEG01760

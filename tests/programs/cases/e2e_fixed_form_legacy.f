C=====================================================================  LEG00010
C     LEGACY - A GRADE TABLE IN THE OLD STYLE: THE TABLE LIVES IN       LEG00020
C     COMMON, IS FILLED, SORTED, SUMMARISED AND CLASSIFIED BY           LEG00030
C     SUBROUTINES, AND REPORTED THROUGH HOLLERITH FORMATS.              LEG00040
C=====================================================================  LEG00050
      PROGRAM LEGACY                                                    LEG00060
      INTEGER NMAX                                                      LEG00070
      PARAMETER (NMAX = 10)                                             LEG00080
      INTEGER N, IVAL(NMAX), ISUM, IMIN, IMAX, NCLASS(4)                LEG00090
      REAL RVAL(NMAX), RMEAN                                            LEG00100
      COMMON /TABLE/ N, IVAL, RVAL                                      LEG00110
      COMMON /STATS/ ISUM, IMIN, IMAX, RMEAN, NCLASS                    LEG00120
      COMMON WORK(5), NWORK                                             LEG00130

*     A MATRIX SEEN ALSO AS A VECTOR, AND ONE OF ITS ELEMENTS BY NAME   LEG00150
      INTEGER MAT(3,4), IVEC(12), K5                                    LEG00160
      EQUIVALENCE (MAT(1,1), IVEC(1)), (K5, IVEC(5))                    LEG00170
      DOUBLE PRECISION DACC, DPART(2)                                   LEG00180
      EQUIVALENCE (DACC, DPART(2))                                      LEG00190
      REAL SCALE, OFFSET, X, Y                                          LEG00200
      INTEGER I, J, K, LABEL, IERR, MID, IA, IB, ITOT                   LEG00210
      CHARACTER*6 NAMES(3)                                              LEG00220

      DATA SCALE, OFFSET /2*0.5/                                        LEG00240
      DATA NAMES /'LOW', 2*'HIGH'/                                      LEG00250
      DATA (IVEC(I), I = 1, 12) /3*1, 4*2, 5*3/                         LEG00260

C     STATEMENT FUNCTIONS                                               LEG00280
      SQ(X) = X * X                                                     LEG00290
      HYP(X, Y) = SQRT(SQ(X) + SQ(Y))                                   LEG00300
      MID(IA, IB) = (IA + IB) / 2                                       LEG00310

      NAMES(2) = 'EXACT'                                                LEG00330
      CALL LOAD(SCALE, OFFSET)                                          LEG00340
      CALL SORTUP                                                       LEG00350
      CALL SUMUP                                                        LEG00360
      WRITE (6, 900) N, ISUM, IMIN, IMAX, RMEAN                         LEG00370
  900 FORMAT (10H ENTRIES =, I3, 6H  SUM=, I5, 6H  MIN=, I4,            LEG00380
     &        6H  MAX=, I4/ 7H  MEAN=, F8.3)                            LEG00390
      WRITE (6, 901) (IVAL(I), I = 1, N)                                LEG00400
  901 FORMAT (8H SORTED:, 10I4)                                         LEG00410
      WRITE (6, 902) (RVAL(I), I = 1, N, 3)                             LEG00420
  902 FORMAT (8H SCALED:, 4F9.4)                                        LEG00430

C     CLASSIFY EACH ENTRY WITH AN ARITHMETIC IF                         LEG00450
      DO 20 I = 1, N                                                    LEG00460
         IF (IVAL(I) - 50) 11, 12, 13                                   LEG00470
   11    K = 1                                                          LEG00480
         GO TO 15                                                       LEG00490
   12    K = 2                                                          LEG00500
         GO TO 15                                                       LEG00510
   13    K = 3                                                          LEG00520
   15    NCLASS(K) = NCLASS(K) + 1                                      LEG00530
   20 CONTINUE                                                          LEG00540
      WRITE (6, 910) (NAMES(K), NCLASS(K), K = 1, 3)                    LEG00550
  910 FORMAT (3(1X, A6, 1H:, I3))                                       LEG00560

C     A COMPUTED GO TO; THE FOURTH TRIP IS OUT OF RANGE AND FALLS ON    LEG00580
      DO 40 I = 1, 4                                                    LEG00590
         GO TO (31, 32, 33), I                                          LEG00600
         WRITE (6, 920) I                                               LEG00610
  920    FORMAT (5H CASE, I2, 13H FELL THROUGH)                         LEG00620
         GO TO 40                                                       LEG00630
   31    WRITE (6, 921) I, SQ(REAL(I) + OFFSET)                         LEG00640
  921    FORMAT (5H CASE, I2, 9H SQUARE =, F8.3)                        LEG00650
         GO TO 40                                                       LEG00660
   32    WRITE (6, 922) I, HYP(3.0, 4.0 * I)                            LEG00670
  922    FORMAT (5H CASE, I2, 6H HYP =, F8.3)                           LEG00680
         GO TO 40                                                       LEG00690
   33    WRITE (6, 923) I, MID(IMIN, IMAX)                              LEG00700
  923    FORMAT (5H CASE, I2, 6H MID =, I5)                             LEG00710
   40 CONTINUE                                                          LEG00720
                                                                        LEG00730
!     AN ASSIGNED GO TO WALKS THROUGH THREE STATES                      LEG00740
      ASSIGN 51 TO LABEL                                                LEG00750
      DO 59 J = 1, 4                                                    LEG00760
         GO TO LABEL, (51, 52, 53)                                      LEG00770
   51    WRITE (6, 930) J, 1                                            LEG00780
         ASSIGN 52 TO LABEL                                             LEG00790
         GO TO 59                                                       LEG00800
   52    WRITE (6, 930) J, 2                                            LEG00810
         ASSIGN 53 TO LABEL                                             LEG00820
         GO TO 59                                                       LEG00830
   53    WRITE (6, 930) J, 3                                            LEG00840
         ASSIGN 51 TO LABEL                                             LEG00850
   59 CONTINUE                                                          LEG00860
  930 FORMAT (5H TRIP, I2, 7H STATE , I1)                               LEG00870
                                                                        LEG00880
C     ALTERNATE RETURNS REPORT THE CHECK'S VERDICT                      LEG00890
      DO 70 I = 1, 4                                                    LEG00900
         CALL CHECK(IVAL(N + 1 - I) - 100 * (I / 4), IERR, *61, *62)    LEG00910
         WRITE (6, 940) I, IERR                                         LEG00920
  940    FORMAT (6H CHECK, I2, 11H NORMAL, E=, I3)                      LEG00930
         GO TO 70                                                       LEG00940
   61    WRITE (6, 941) I                                               LEG00950
  941    FORMAT (6H CHECK, I2, 10H NEGATIVE )                           LEG00960
         GO TO 70                                                       LEG00970
   62    WRITE (6, 942) I                                               LEG00980
  942    FORMAT (6H CHECK, I2, 10H TOO LARGE)                           LEG00990
   70 CONTINUE                                                          LEG01000

C     THE EQUIVALENCED MATRIX: K5 IS MAT(2,2)                           LEG01020
      K5 = 99                                                           LEG01030
      MAT(3,4) = MID(K5, IVEC(1))                                       LEG01040
      DO 80 I = 1, 3                                                    LEG01050
         WRITE (6, 950) I, (MAT(I,J), J = 1, 4)                         LEG01060
   80 CONTINUE                                                          LEG01070
  950 FORMAT (4H ROW, I2, 2H: , 4I4)                                    LEG01080
                                                                        LEG01090
C     NESTED LOOPS SHARING ONE TERMINAL STATEMENT                       LEG01100
      ITOT = 0                                                          LEG01110
      DO 90 I = 1, 3                                                    LEG01120
      DO 90 J = 1, 4                                                    LEG01130
   90 ITOT = ITOT + MAT(I,J) * I                                        LEG01140
      WRITE (6, 960) ITOT                                               LEG01150
  960 FORMAT (12H WEIGHTED = , I6)                                      LEG01160

C     BLANK COMMON IS FILLED BY A SUBROUTINE                            LEG01180
      CALL FILLW(3)                                                     LEG01190
      DPART(1) = 0.0D0                                                  LEG01200
      DACC = 0.0D0                                                      LEG01210
      DO 95 I = 1, NWORK                                                LEG01220
         DACC = DACC + DBLE(WORK(I)) / 3.0D0                            LEG01230
   95 CONTINUE                                                          LEG01240
      WRITE (6, 970) NWORK, (WORK(I), I = 1, NWORK), DPART(2)           LEG01250
  970 FORMAT (6H WORK(, I1, 3H) =, 3F7.2, 6H ACC =, F12.8)              LEG01260
      WRITE (6, 980)                                                    LEG01270
  980 FORMAT (55H THE LAST HOLLERITH RUNS UP TO COLUMN 72..............!LEG01280
     &)                                                                 LEG01290
      END                                                               LEG01300

C---------------------------------------------------------------------  LEG01320
      SUBROUTINE LOAD(S, O)                                             LEG01330
      REAL S, O                                                         LEG01340
      COMMON /TABLE/ N, IVAL(10), RVAL(10)                              LEG01350
      INTEGER I, ISEED                                                  LEG01360
      ISEED = 7                                                         LEG01370
      DO 10 I = 1, N                                                    LEG01380
         ISEED = MOD(ISEED * 37 + 11, 101)                              LEG01390
         IVAL(I) = ISEED                                                LEG01400
         RVAL(I) = S * REAL(ISEED) + O                                  LEG01410
   10 CONTINUE                                                          LEG01420
      IVAL(4) = 50                                                      LEG01430
      RETURN                                                            LEG01440
      END                                                               LEG01450

C---------------------------------------------------------------------  LEG01470
C     A BUBBLE SORT WRITTEN WITH GO TO AND AN ARITHMETIC IF             LEG01480
      SUBROUTINE SORTUP                                                 LEG01490
      COMMON /TABLE/ N, IVAL(10), RVAL(10)                              LEG01500
      INTEGER I, ITMP, NSWAP                                            LEG01510
      REAL RTMP                                                         LEG01520
  100 NSWAP = 0                                                         LEG01530
      I = 1                                                             LEG01540
  110 IF (IVAL(I) - IVAL(I+1)) 130, 130, 120                            LEG01550
  120 ITMP = IVAL(I)                                                    LEG01560
      IVAL(I) = IVAL(I+1)                                               LEG01570
      IVAL(I+1) = ITMP                                                  LEG01580
      RTMP = RVAL(I)                                                    LEG01590
      RVAL(I) = RVAL(I+1)                                               LEG01600
      RVAL(I+1) = RTMP                                                  LEG01610
      NSWAP = NSWAP + 1                                                 LEG01620
  130 I = I + 1                                                         LEG01630
      IF (I .LT. N) GO TO 110                                           LEG01640
      IF (NSWAP .GT. 0) GO TO 100                                       LEG01650
      END                                                               LEG01660

C---------------------------------------------------------------------  LEG01680
      SUBROUTINE SUMUP                                                  LEG01690
      COMMON /TABLE/ N, IVAL(10), RVAL(10)                              LEG01700
      COMMON /STATS/ ISUM, IMIN, IMAX, RMEAN, NCLASS(4)                 LEG01710
      INTEGER I                                                         LEG01720
      IMIN = IVAL(1)                                                    LEG01730
      IMAX = IVAL(1)                                                    LEG01740
      ISUM = 0                                                          LEG01750
      DO 10 I = 1, N                                                    LEG01760
         ISUM = ISUM + IVAL(I)                                          LEG01770
         IF (IVAL(I) .LT. IMIN) IMIN = IVAL(I)                          LEG01780
         IF (IVAL(I) .GT. IMAX) IMAX = IVAL(I)                          LEG01790
   10 CONTINUE                                                          LEG01800
      RMEAN = REAL(ISUM) / REAL(N)                                      LEG01810
      END                                                               LEG01820

C---------------------------------------------------------------------  LEG01840
      SUBROUTINE CHECK(IV, IERR, *, *)                                  LEG01850
      INTEGER IV, IERR                                                  LEG01860
      IERR = -1                                                         LEG01870
      IF (IV) 10, 20, 20                                                LEG01880
   10 RETURN 1                                                          LEG01890
   20 IF (IV .GT. 90) RETURN 2                                          LEG01900
      IERR = IV / 10                                                    LEG01910
      RETURN                                                            LEG01920
      END                                                               LEG01930

C---------------------------------------------------------------------  LEG01950
      SUBROUTINE FILLW(M)                                               LEG01960
      COMMON W(5), NW                                                   LEG01970
      INTEGER M, I                                                      LEG01980
      NW = M                                                            LEG01990
      DO 10 I = 1, M                                                    LEG02000
   10 W(I) = 1.5 * REAL(I)                                              LEG02010
      END                                                               LEG02020

C---------------------------------------------------------------------  LEG02040
      BLOCK DATA INIT                                                   LEG02050
      COMMON /TABLE/ N, IVAL(10), RVAL(10)                              LEG02060
      COMMON /STATS/ ISUM, IMIN, IMAX, RMEAN, NCLASS(4)                 LEG02070
      DATA N /10/, IVAL /10*0/, RVAL /10*0.0/                           LEG02080
      DATA ISUM, IMIN, IMAX /3*0/, RMEAN /0.0/, NCLASS /4*0/            LEG02090
      END                                                               LEG02100

      PROGRAM MISC3
      COMMON /CFG/ NLIM, XSCALE, TITLE
      COMMON /CNT/ ICOUNT(5)
      CHARACTER*16 TITLE
      INTEGER TOTAL
      TOTAL = 1 +
     1  2 +
     2  3 +
     3  4 +
     4  5 +
     5  6 +
     6  7 +
     7  8 +
     8  9 +
     9  10 +
     A  11 +
     B  12 +
     C  13 +
     D  14 +
     E  15 +
     F  16 +
     G  17 +
     H  18 +
     I  19 +
     J  20
      WRITE (*, *) 'TOTAL', TOTAL
      WRITE (*, *) NLIM, XSCALE, TITLE, ICOUNT
      CALL INIT(3)
      CALL BUMP(5)
      CALL BUMP(2)
      CALL SHOW
      CALL RESET
      CALL SHOW
      DO 40 I = -1, 3
         CALL LEVEL1(I, *10, *20, *30)
         WRITE (*, *) I, 'NORMAL'
         GO TO 40
   10    WRITE (*, *) I, 'ALT 1'
         GO TO 40
   20    WRITE (*, *) I, 'ALT 2'
         GO TO 40
   30    WRITE (*, *) I, 'ALT 3'
   40 CONTINUE
      END
      SUBROUTINE INIT(N)
      INTEGER N, KOUNT, MAXV, IHIST(4)
      SAVE KOUNT, MAXV, IHIST
      DATA KOUNT /0/, MAXV /-1/
      KOUNT = N
      MAXV = 0
      DO 1 I = 1, 4
    1 IHIST(I) = 0
      RETURN
      ENTRY BUMP(N)
      KOUNT = KOUNT + 1
      IF (N .GT. MAXV) MAXV = N
      IHIST(MIN(N, 4)) = IHIST(MIN(N, 4)) + 1
      RETURN
      ENTRY SHOW
      WRITE (*, 2) KOUNT, MAXV, IHIST
    2 FORMAT (1X, 'KOUNT', I3, ' MAX', I3, ' HIST', 4I2)
      RETURN
      ENTRY RESET
      KOUNT = 0
      END
      SUBROUTINE LEVEL1(I, *, *, *)
      CALL LEVEL2(I, *100, *200)
      IF (I .EQ. 0) RETURN 3
      RETURN
  100 RETURN 1
  200 RETURN 2
      END
      SUBROUTINE LEVEL2(I, *, *)
      IF (I .LT. 0) RETURN 1
      IF (I .GT. 2) RETURN 2
      CALL LEVEL3(I, *50)
      RETURN
   50 RETURN 2
      END
      SUBROUTINE LEVEL3(I, *)
      IF (I .EQ. 2) RETURN 1
      END

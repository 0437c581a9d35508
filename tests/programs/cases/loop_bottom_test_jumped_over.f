C     LOOPS BUILT FROM A LABEL AND A BACKWARD GO TO, TESTED AT THE BOTTOM,
C     WITH A JUMP FROM BEFORE THE LOOP TO AFTER IT (A BINARY SEARCH THAT
C     STARTS FROM ITS LAST ANSWER WHEN THAT STILL FITS).  THE OPTIMIZER'S
C     LOOP SHAPING ONCE TOOK SUCH A LOOP AGAIN AND AGAIN.
      PROGRAM BOTJMP
      INTEGER M, I, N, LOCATE
      REAL X(8)
      DATA X /1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0/
      DO 40 M = 1, 4
         I = 1
         N = 6
         IF (M .LE. 2) GO TO 30
   20    I = I + 1
         IF (N .GT. I) GO TO 20
   30    WRITE (6, 900) M, I
   40 CONTINUE
      WRITE (6, 901) LOCATE(X, 8, 5.0), LOCATE(X, 8, 6.0),
     1   LOCATE(X, 8, 100.0), LOCATE(X, 8, 1.5), LOCATE(X, 8, 1.0)
  900 FORMAT (1X, 2I4)
  901 FORMAT (1X, 5I4)
      END
C
      INTEGER FUNCTION LOCATE(X, N, U)
      INTEGER N, I, J, K
      REAL X(N), U
      SAVE I
      DATA I /1/
      IF (I .GE. N) I = 1
      IF (U .LT. X(I)) GO TO 10
      IF (U .LE. X(I+1)) GO TO 30
   10 I = 1
      J = N + 1
   20 K = (I + J)/2
      IF (U .LT. X(K)) J = K
      IF (U .GE. X(K)) I = K
      IF (J .GT. I + 1) GO TO 20
   30 LOCATE = I
      END

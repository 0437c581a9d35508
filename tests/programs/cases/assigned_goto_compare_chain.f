      PROGRAM P
      INTEGER K, I, N
      INTEGER*8 K8
      N = 0
      DO 50 I = 1, 6
         IF (MOD(I,3) .EQ. 0) THEN
            ASSIGN 10 TO K
         ELSE IF (MOD(I,3) .EQ. 1) THEN
            ASSIGN 20 TO K
         ELSE
            ASSIGN 30 TO K
         END IF
         GO TO K, (10, 20, 30)
   10    N = N + 1
         GO TO 50
   20    N = N + 10
         GO TO 50
   30    N = N + 100
   50 CONTINUE
      PRINT *, N
      ASSIGN 40 TO K8
      GO TO K8
      PRINT *, 'NO'
   40 PRINT *, 'K8 OK'
      CALL S(2)
      CALL S(1)
      END
      SUBROUTINE S(J)
      INTEGER J, L
      IF (J .EQ. 1) ASSIGN 100 TO L
      IF (J .EQ. 2) ASSIGN 200 TO L
      GO TO L
  100 PRINT *, 'S100'
      RETURN
  200 PRINT *, 'S200'
      END

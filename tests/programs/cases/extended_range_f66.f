C     Under -X6 a loop may leave its range and come back: a jump out
C     and a branch back in, in one loop and in the inner loop of a nest,
C     with a call made from the extended range.
      PROGRAM EXTR
      INTEGER A(20), S, CNT
      COMMON /K/ N
      N = 0
      DO 5 I = 1, 20
    5 A(I) = I
      S = 0
      CNT = 0
      DO 10 I = 1, 20
        IF (MOD(I, 7) .EQ. 0) GOTO 100
        A(I) = A(I) * 2
   20   S = S + A(I)
   10 CONTINUE
      WRITE(*, 1) S, CNT, I
      S = 0
      DO 40 J = 1, 4
      DO 30 I = J, 20, J
        IF (I .GT. 16) GOTO 200
   25   S = S + A(I) * J
   30 CONTINUE
   40 CONTINUE
      WRITE(*, 1) S, CNT, N
    1 FORMAT(1X, 3I6)
      STOP
  100 CNT = CNT + 1
      A(I) = -A(I)
      GOTO 20
  200 CNT = CNT + 1
      CALL NOTE(I, J)
      GOTO 25
      END
      SUBROUTINE NOTE(I, J)
      COMMON /K/ N
      N = N + I * J
      END

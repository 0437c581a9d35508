C     Alternate returns: RETURN 1 and RETURN 2 branch to the labels,
C     a plain RETURN goes on with the statement after the CALL.
      PROGRAM ALTERNATE_RETURNS
      INTEGER I
      CALL PICK(1, *10, 0)
      PRINT *, 'fell through'
      GOTO 20
   10 PRINT *, 'returned to 10'
   20 CALL PICK(0, *30, 5)
      PRINT *, 'normal return'
      DO 40 I = 0, 2
         CALL CHOOSE(I, *50, *60)
         PRINT *, I, 'plain'
         GOTO 40
   50    PRINT *, I, 'first label'
         GOTO 40
   60    PRINT *, I, 'second label'
   40 CONTINUE
      CALL CHOOSE(2, *70, *80)
   70 PRINT *, 'wrong label'
   80 PRINT *, 'done'
      STOP
   30 PRINT *, 'wrong'
      END
      SUBROUTINE PICK(K, *, M)
      INTEGER K, M
      IF (K .EQ. 1) RETURN 1
      PRINT *, 'm =', M
      RETURN
      END
      SUBROUTINE CHOOSE(K, *, *)
      INTEGER K
      RETURN K
      END

C     RETURN and RETURN 1 as the actions of logical IF statements.
      PROGRAM P
      DO 10 K = 1, 3
        CALL S(K, *20)
        PRINT '(A, I2)', ' NORMAL', K
        GO TO 10
   20   PRINT '(A, I2)', ' ALTERNATE', K
   10 CONTINUE
      END
      SUBROUTINE S(K, *)
      IF (K .EQ. 1) RETURN
      IF (K .EQ. 2) RETURN 1
      PRINT '(A, I2)', ' IN S', K
      END

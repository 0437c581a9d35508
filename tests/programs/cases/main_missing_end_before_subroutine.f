C A main program that lacks its END before a SUBROUTINE statement ending
C in a bare END: the header alone is refused and the END is the program's.
      PROGRAM MAIN
      X = 1
      PRINT *, X
      SUBROUTINE S
      PRINT *, 'S'
      END

! A CHARACTER function's result assigned inside its internal procedures,
! with a constant and with an assumed length.
function fixed()
  character(4) :: fixed
  fixed = "efgh"
  call replace()
contains
  subroutine replace
    fixed = "wxyz"
  end subroutine
end function

function assumed(n)
  character(*) :: assumed
  integer n
  assumed = "abcdef"
  call middle(n)
contains
  subroutine middle(k)
    integer k
    assumed(k:k + 1) = "XY"
    call tail
  end subroutine
  subroutine tail
    assumed(len(assumed):) = "!"
  end subroutine
end function

program p
  character(4), external :: fixed
  character(6), external :: assumed
  character(8) :: line
  print *, fixed()
  print *, assumed(2)
  line = assumed(3) // "++"
  print *, line
end program

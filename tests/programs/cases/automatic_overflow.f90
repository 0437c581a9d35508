! An automatic array larger than a 32-bit address space holds: its extent
! times its element length passes 2**32, which stops the run with 912
! before the procedure's statements run.
program automatic_overflow
  implicit none
  call work(10)
  call work(1073741825)
contains
  subroutine work(n)
    integer, intent(in) :: n
    real(8) :: w(n)
    w = 1
    print *, n, sum(w)
  end subroutine work
end program automatic_overflow

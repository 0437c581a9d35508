! An active DO variable as the actual of an INTENT(OUT) or INTENT(INOUT)
! dummy is refused under -X9; INTENT(IN), no INTENT, an expression and a
! variable whose loop has ended are not.
module dvia
  interface put
    module procedure put_int, put_real
  end interface
contains
  subroutine put_int(k)
    integer, intent(out) :: k
    k = 0
  end subroutine
  subroutine put_real(x)
    real, intent(out) :: x
    x = 0
  end subroutine
  subroutine bump(a, k)
    integer, intent(in) :: a
    integer, intent(inout) :: k
    k = k + a
  end subroutine
  subroutine look(k)
    integer, intent(in) :: k
    print *, k
  end subroutine
  subroutine any_use(k)
    integer :: k
    print *, k
  end subroutine
  integer function next(k)
    integer, intent(inout) :: k
    k = k + 1
    next = k
  end function
end module
program p
  use dvia
  integer :: i, j, n
  do i = 1, 3
    call put_int(i)
    call bump(1, i)
    call bump(k=i, a=2)
    call look(i)
    call any_use(i)
    call bump(i, n)
    do j = 1, 2
      call put(j)
      n = next(i)
    end do
    call put(j)
  end do
  call put_int(i)
end program

! Automatic CHARACTER arrays of constant bounds whose length is an
! expression of a dummy: filled, printed and passed on; a dummy of
! constant bounds whose length is another dummy.
program automatic_character_arrays
  implicit none
  call fill('abcd')
  call fill('hello world')
  call fill('')
contains
  subroutine fill(c)
    character(len=*), intent(in) :: c
    character(len=len(c)) :: t(3)
    character(len=len(c)+1) :: u(0:1, 2)
    integer :: i, j
    do i = 1, 3
      t(i) = c
      if (i <= len(c)) t(i)(i:i) = '*'
    end do
    do j = 1, 2
      do i = 0, 1
        u(i, j) = c // char(ichar('0') + 2*j + i)
      end do
    end do
    print *, len(t), size(t), len(u), size(u)
    print *, (t(i), ' ', i = 1, 3)
    print *, u(0, 1), ' ', u(1, 2)
    call explicit(t, 3)
    call assumed(t)
    call assumed(u(1, :))
    call counted(len(c), t)
  end subroutine fill
  subroutine counted(n, x)
    integer, intent(in) :: n
    character(len=n), intent(in) :: x(3)
    print *, 'counted', len(x), '[', x(2), '] [', x(3), ']'
  end subroutine counted
  subroutine explicit(x, k)
    integer, intent(in) :: k
    character(len=*), intent(in) :: x(k)
    print *, 'explicit', len(x), '[', x(1), '] [', x(k), ']'
  end subroutine explicit
  subroutine assumed(x)
    character(len=*), intent(in) :: x(:)
    print *, 'assumed', size(x), len(x), '[', x(size(x)), ']'
  end subroutine assumed
end program automatic_character_arrays

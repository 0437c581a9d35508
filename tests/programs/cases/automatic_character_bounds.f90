! Automatic CHARACTER arrays whose length and bounds both come from the
! dummies: filled per call, passed on, a rank-2 one of length LEN(C), and
! zero-size and zero-length ones.
program automatic_character_bounds
  implicit none
  call rows(3, 2)
  call rows(5, 4)
  call rows(2, 0)
  call rows(0, 2)
  call grid('abc', 2)
  call grid('hello', 3)
contains
  subroutine rows(n, m)
    integer, intent(in) :: n, m
    character(len=n) :: t(m)
    integer :: i
    do i = 1, m
      t(i) = repeat(achar(iachar('a') + i - 1), n)
    end do
    print *, len(t), size(t), '[', (t(i), ' ', i = 1, m), ']', count_long(t, n)
  end subroutine rows
  integer function count_long(t, n)
    character(len=*), intent(in) :: t(:)
    integer, intent(in) :: n
    count_long = size(t) * len(t)
    if (n > 0) count_long = count_long / n
  end function count_long
  subroutine grid(c, m)
    character(len=*), intent(in) :: c
    integer, intent(in) :: m
    character(len=len(c)) :: t(m, 0:1)
    t = c
    t(m, 1)(1:1) = 'X'
    print *, len(t(1, 0)), size(t), t(1, 0), ' ', t(m, 1), ' ', t(m, 0)
  end subroutine grid
end program automatic_character_bounds

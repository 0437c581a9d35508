! Automatic objects: an array and a CHARACTER local sized by the dummies at
! each call, one whose length is LEN of a dummy, and a unit with ENTRY whose
! entries size their own locals.
program automatic_objects
  implicit none
  call work(3, 'abcd', 4)
  call work(5, 'hello world', 11)
  call copy_of('abcd')
  call copy_of('hello world')
  call first(2)
  call again(4)
contains
  subroutine work(n, c, m)
    integer, intent(in) :: n, m
    character(len=*), intent(in) :: c
    real :: w(n)
    character(len=m) :: t
    integer :: i
    do i = 1, n
      w(i) = i - 0.5
    end do
    t = c
    t(1:1) = 'X'
    print *, sum_of(w, n) / n, len(t), t
  end subroutine work
  subroutine copy_of(c)
    character(len=*), intent(in) :: c
    character(len=len(c)) :: t
    t = c
    t(1:1) = 'X'
    print *, len(t), t
  end subroutine copy_of
  real function sum_of(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    integer :: i
    sum_of = 0
    do i = 1, n
      sum_of = sum_of + x(i)
    end do
  end function sum_of
end program automatic_objects

subroutine first(m)
  integer, intent(in) :: m
  integer :: k(m)
  integer :: i
  do i = 1, m
    k(i) = 10*i
  end do
  print *, 'first', k(m)
  return
entry again(m)
  do i = 1, m
    k(i) = 100*i
  end do
  print *, 'again', k(m)
end subroutine first

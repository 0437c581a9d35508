! A defined assignment's right side is a value: when it names the
! variable (a reversed section, one element, the whole array) the calls
! read a copy taken before them, allocatable components deeply copied.
module m
  type t
    integer, allocatable :: v(:)
  end type
  type u
    integer :: k
  end type
  interface assignment(=)
    module procedure asg, asgi, asgu, asgn
  end interface
contains
  elemental subroutine asg(a, b)
    type(t), intent(out) :: a
    type(t), intent(in) :: b
    allocate(a%v(size(b%v)))
    a%v = b%v * 10
  end subroutine
  elemental subroutine asgi(a, b)
    type(t), intent(inout) :: a
    integer, intent(in) :: b
    a%v(1) = a%v(1) + b
  end subroutine
  elemental subroutine asgu(a, b)
    type(u), intent(inout) :: a
    type(u), intent(in) :: b
    a%k = b%k * 10 + a%k
  end subroutine
  subroutine asgn(a, b)
    type(t), intent(out) :: a(:)
    type(t), intent(in) :: b(:, :)
    integer :: i
    do i = 1, size(a)
      allocate(a(i)%v(1))
      a(i)%v(1) = b(i, 1)%v(1) + b(i, 2)%v(1)
    end do
  end subroutine
  subroutine reverse(a, b)
    integer, intent(inout) :: a(:)
    integer, intent(in) :: b(:)
    integer :: i
    do i = 1, size(a)
      a(i) = b(i)
    end do
  end subroutine
end module
program p
  use m
  type(t) :: x(4), g(4, 2)
  type(u) :: y(4)
  integer :: i, z(4)
  call setup
  x = x(4:1:-1)
  call show('reversed ')
  call setup
  x = x
  call show('itself   ')
  call setup
  x = x(2)
  call show('element  ')
  call setup
  x(2:4) = x(1:3)
  call show('shifted  ')
  call setup
  where ((/.true., .false., .true., .true./)) x = x(4:1:-1)
  call show('where    ')
  call setup
  x = x(2)%v(1)
  call show('component')
  y%k = (/1, 2, 3, 4/)
  y = y(4:1:-1)
  print '(a, 4i5)', 'plain    ', y%k
  y%k = (/1, 2, 3, 4/)
  y = y(3)
  print '(a, 4i5)', 'plain one', y%k
  do i = 1, 4
    allocate(g(i, 1)%v(1), g(i, 2)%v(1))
    g(i, 1)%v(1) = i
    g(i, 2)%v(1) = 100 * i
  end do
  g(:, 1) = g(4:1:-1, :)
  print '(a, 4i5)', 'rank two ', (g(i, 1)%v(1), i = 1, 4)
  z = (/1, 2, 3, 4/)
  call reverse(z, (z(4:1:-1)))
  print '(a, 4i5)', 'integers ', z
contains
  subroutine setup
    do i = 1, 4
      if (allocated(x(i)%v)) deallocate(x(i)%v)
      allocate(x(i)%v(1))
      x(i)%v(1) = i
    end do
  end subroutine
  subroutine show(what)
    character(*), intent(in) :: what
    print '(a, 4i5)', what, (x(i)%v(1), i = 1, 4)
  end subroutine
end program

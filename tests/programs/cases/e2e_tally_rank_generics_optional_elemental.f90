module acc
  implicit none
  type tally
    integer :: n = 0
    real :: total = 0.0
    character(len=4) :: label(2) = (/ 'none', 'zero' /)
  end type
  type holder
    type(tally) :: t
    type(tally) :: ts(2)
    integer :: k = 7
  end type
  interface add
    module procedure add0, add1, add2
  end interface
contains
  subroutine reset(h)
    type(holder), intent(out) :: h
  end subroutine
  subroutine reset_many(hs)
    type(holder), intent(out) :: hs(:)
    hs(1)%k = hs(1)%k + 1
  end subroutine
  subroutine add0(t, x)
    type(tally), intent(inout) :: t
    real, intent(in) :: x
    t%n = t%n + 1
    t%total = t%total + x
  end subroutine
  subroutine add1(t, x)
    type(tally), intent(inout) :: t
    real, intent(in) :: x(:)
    t%n = t%n + size(x)
    t%total = t%total + sum(x)
    t%label(1) = 'vec'
  end subroutine
  subroutine add2(t, x)
    type(tally), intent(inout) :: t
    real, intent(in) :: x(:, :)
    call add(t, reshape(x, (/ size(x) /)))
    t%label(2) = 'mat'
  end subroutine
  elemental real function scale_by(x, f)
    real, intent(in) :: x
    real, intent(in), optional :: f
    if (present(f)) then
      scale_by = x * f
    else
      scale_by = -x
    end if
  end function
  subroutine pass_on(x, f)
    real, intent(in) :: x(:)
    real, intent(in), optional :: f
    print '(4f7.2)', scale_by(x, f)
  end subroutine
end module
program p13
  use acc
  implicit none
  type(holder) :: h, hs(3)
  real :: m(2, 3)
  h%t%n = 5
  h%ts(2)%label = 'xx'
  h%k = 1
  call reset(h)
  print '(i3, f5.1, 2(1x, a), i3, 2(1x, a))', h%t, h%k, h%ts(2)%label
  call add(h%t, 2.5)
  call add(h%t, (/ 1.0, 2.0, 3.0 /))
  m = 1.5
  call add(h%ts(1), m)
  print '(2(i3, f6.1, 2(1x, a)))', h%t, h%ts(1)
  hs%k = 0
  hs(2)%t%total = 9
  call reset_many(hs(1:3:2))
  print '(3i3, 3f5.1)', hs%k, hs%t%total
  call pass_on((/ 1.0, 2.0, 3.0, 4.0 /))
  call pass_on((/ 1.0, 2.0, 3.0, 4.0 /), 0.5)
  print '(3f6.1)', scale_by((/ 1.0, 2.0, 3.0 /), (/ 2.0, 3.0, 4.0 /)), scale_by(2.0)
end program

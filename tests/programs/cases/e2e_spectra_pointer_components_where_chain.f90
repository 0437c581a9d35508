module bins
  implicit none
  type sample
    integer :: id
    real :: energy
    character(len=4) :: tag
  end type sample
contains
  pure integer function tri(n)
    integer, intent(in) :: n
    tri = n * (n + 1) / 2
  end function tri
  function packed_lower(a) result(r)
    real, intent(in) :: a(:,:)
    real :: r(tri(size(a, 1)))
    integer :: i, j, k
    k = 0
    do j = 1, size(a, 2)
      do i = j, size(a, 1)
        k = k + 1
        r(k) = a(i, j)
      end do
    end do
  end function packed_lower
  pure integer function width_of(x)
    integer, intent(in) :: x
    width_of = 1
    if (x < 0) width_of = 2
    if (abs(x) >= 10) width_of = width_of + int(log10(real(abs(x))))
  end function width_of
  function itoa(x) result(s)
    integer, intent(in) :: x
    character(len=width_of(x)) :: s
    write (s, '(i0)') x
  end function itoa
  subroutine bounds_report(a)
    real, intent(in) :: a(0:, -1:)
    write (*, '(a,4i4)') 'bounds', lbound(a), ubound(a)
    write (*, '(a,f7.2)') 'corner', a(ubound(a, 1), ubound(a, 2))
  end subroutine bounds_report
  pure real function damp(x, k)
    real, intent(in) :: x
    integer, intent(in) :: k
    damp = x / (1 + k)
  end function damp
  real function apply(f, x)
    interface
      real function f(x)
        real, intent(in) :: x
      end function f
    end interface
    real, intent(in) :: x
    apply = f(x)
  end function apply
  recursive integer function calls_so_far(depth) result(n)
    integer, intent(in) :: depth
    integer, save :: total = 0
    total = total + 1
    if (depth > 0) then
      n = calls_so_far(depth - 1)
    else
      n = total
    end if
  end function calls_so_far
end module bins

real function half(x)
  real, intent(in) :: x
  half = 0.5 * x
end function half

program spectra
  use bins
  implicit none
  type(sample), target :: s(8)
  real, pointer :: en(:)
  integer, pointer :: ids(:)
  real :: m(4, 4), g(5, 6), lower(10), e(0:0)
  integer :: i, j
  real, external :: half
  intrinsic sqrt
  real :: sq
  sq(i) = real(i) ** 2 + 1.0
  do i = 1, 8
    s(i) = sample(100 + i, 1.5 * i - 4.0, 'b' // achar(iachar('0') + i))
  end do
  en => s(2:8:3)%energy
  ids => s(8:1:-2)%id
  write (*, '(a,3f7.2,a,4i5)') 'energies', en, ' ids', ids
  en = en * 10
  write (*, '(a,8f7.1)') 'after scale', s%energy
  m = reshape((/ (real(i), i = 1, 16) /), (/ 4, 4 /))
  lower = packed_lower(m)
  write (*, '(a,10f5.0)') 'lower', lower
  write (*, '(a,i3)') 'packed size', size(packed_lower(m(1:2, 1:2)))
  write (*, '(7a)') '[', itoa(7), '][', itoa(-42), '][', itoa(12345), ']'
  write (*, '(a,3i3)') 'lengths', len(itoa(0)), len(itoa(-9)), len(itoa(100))
  g = reshape((/ (real(i), i = 1, 30) /), shape(g))
  call bounds_report(g(2:5, 1:6:2))
  call bounds_report(g(5:1:-2, :))
  forall (i = 1:4, j = 1:4, i /= j .and. m(i, j) > 6.0) m(i, j) = damp(m(i, j), i + j)
  write (*, '(a,4f7.3)') 'row1', m(1, :)
  write (*, '(a,4f7.3)') 'row4', m(4, :)
  where (m > 10.0)
    m = 10.0
  elsewhere (m > 5.0)
    m = -m
  elsewhere (m < 1.5)
    m = 0.0
  elsewhere
    m = m + 100.0
  end where
  write (*, '(a,16f7.1)') 'classes', m
  write (*, '(a,f7.3,f7.3)') 'dummies', apply(half, 3.0), apply(sqrt, 2.25)
  write (*, '(a,3f6.1)') 'statement fn', sq(1), sq(3), sq(i)
  write (*, '(a,3i3)') 'saved recursion', calls_so_far(2), calls_so_far(0), calls_so_far(1)
  write (*, '(a,i3,l2)') 'zero sized', size(s(5:4)), all(s(5:4)%energy > 1e9)
  e = sum(s(5:4)%energy)
  write (*, '(a,f5.1,i3)') 'empty sum', e(0), count(s%tag(2:2) > '4')
  select case (s(3)%tag)
  case ('b1':'b2'); write (*, '(a)') 'low tag'
  case ('b3', 'b4'); write (*, '(a)') 'mid tag'
  case default; write (*, '(a)') 'other tag'
  end select
end program spectra

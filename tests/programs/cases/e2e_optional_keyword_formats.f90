module stats_mod
  implicit none
  type interval
    real :: lo, hi
  end type interval
  interface assignment(=)
    module procedure from_real
  end interface
contains
  elemental subroutine from_real(iv, x)
    type(interval), intent(out) :: iv
    real, intent(in) :: x
    iv%lo = x - 0.5
    iv%hi = x + 0.5
  end subroutine from_real
  function summary(x, w, scale) result(s)
    real, intent(in) :: x(:)
    real, intent(in), optional :: w(:)
    real, intent(in), optional :: scale
    real :: s(3)
    real :: f
    f = 1.0
    if (present(scale)) f = scale
    if (present(w)) then
      s(1) = sum(x * w) / sum(w)
    else
      s(1) = sum(x) / size(x)
    end if
    s(2) = minval(x) * f
    s(3) = maxval(x) * f
  end function summary
  function running(x) result(r)
    real, intent(in) :: x(:)
    real :: r(size(x))
    integer :: i
    r(1) = x(1)
    do i = 2, size(x)
      r(i) = r(i-1) + x(i)
    end do
  end function running
  integer function counter()
    integer, save :: n = 0
    n = n + 1
    counter = n
  end function counter
  function join(words, sep) result(s)
    character(len=*), intent(in) :: words(:)
    character(len=*), intent(in) :: sep
    character(len=200) :: s
    integer :: i
    s = ''
    do i = 1, size(words)
      if (i == 1) then
        s = trim(words(i))
      else
        s = trim(s) // sep // trim(words(i))
      end if
    end do
  end function join
end module stats_mod

program e2e_optional_keyword_formats
  use stats_mod
  implicit none
  real :: x(6), w(6)
  type(interval) :: iv(3)
  character(len=6) :: words(4)
  character(len=30) :: line
  integer :: i, j, k, vals(5)
  real :: r1, r2
  x = (/ 2.0, 4.0, 6.0, 8.0, 10.0, 12.0 /)
  w = (/ 1.0, 1.0, 1.0, 1.0, 1.0, 5.0 /)
  write(*,'(3f8.3)') summary(x)
  write(*,'(3f8.3)') summary(x, w)
  write(*,'(3f8.3)') summary(x, scale=0.5)
  write(*,'(3f8.3)') summary(w=w, x=x, scale=2.0)
  write(*,'(6f6.1)') running(x)
  write(*,'(6f6.1)') running(x(6:1:-1))
  iv = (/ 1.0, 2.5, -3.0 /)
  write(*,'(6f6.2)') (iv(i)%lo, iv(i)%hi, i = 1, 3)
  i = counter(); i = counter(); i = counter()
  write(*,'(a,i3)') 'counter', i
  words = (/ 'red   ', 'green ', 'blue  ', 'white ' /)
  write(*,'(a)') trim(join(words, ', '))
  write(*,'(a)') trim(join(words(2:3), '+'))
  line = '  12  345 6789    1'
  read(line, '(bn,i4,i5,t12,i2,x,i2)') i, j, k, vals(1)
  write(*,'(4i6)') i, j, k, vals(1)
  read(line, '(bz,i4)') i
  write(*,'(i6)') i
  line = '1.5e2 , -0.25'
  read(line, *) r1, r2
  write(*,'(2es12.4)') r1, r2
  write(line, '(5(i2.2,:,"-"))') (i, i = 1, 3)
  write(*,'(a)') trim(line)
  write(*,'(a,sp,i5,ss,i5)') 'signs', 42, 42
  write(*,'(f8.3,1x,f8.0,1x,e12.4e3)') -0.0005, 2.5, 1.0e-10
  write(*,'(3(1x,g10.3))') 1.0, 1234.5, 0.00012
  write(*,'(a,tr3,a,tl2,a)') 'ab', 'cd', 'XY'
  vals = (/ (i*i, i = 1, 5) /)
  write(*,'("v=",5i3/"next line")') vals
  write(*,'(2(i3,1x,a2))') 1, 'ab', 2, 'cd'
end program e2e_optional_keyword_formats

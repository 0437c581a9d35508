! Absent OPTIONAL scalar dummies passed on to OPTIONAL dummies of
! elemental procedures referenced over arrays.
module m2
  implicit none
contains
  elemental complex function cz(z, w)
    complex, intent(in) :: z
    complex, intent(in), optional :: w
    cz = z
    if (present(w)) cz = z * w
  end function
  elemental integer function ik(i, k, flag)
    integer, intent(in) :: i
    integer, intent(in), optional :: k
    logical, intent(in), optional :: flag
    ik = i
    if (present(k)) ik = ik + k
    if (present(flag)) then
      if (flag) ik = -ik
    end if
  end function
  elemental subroutine bump(x, by)
    real, intent(inout) :: x
    real, intent(in), optional :: by
    if (present(by)) then
      x = x + by
    else
      x = x + 100
    end if
  end subroutine
  elemental function tagged(s, pre) result(r)
    character(len=*), intent(in) :: s
    character(len=*), intent(in), optional :: pre
    character(len=8) :: r
    if (present(pre)) then
      r = pre // s
    else
      r = '-' // s
    end if
  end function
  subroutine go(z, k, flag, by, pre)
    complex, intent(in), optional :: z
    integer, intent(in), optional :: k
    logical, intent(in), optional :: flag
    real, intent(in), optional :: by
    character(len=*), intent(in), optional :: pre
    complex :: zs(2) = (/ (1.0, 1.0), (2.0, 0.0) /)
    real :: x(3)
    print '(4f6.1)', cz(zs, z)
    print '(3i4)', ik((/ 1, 2, 3 /), k, flag)
    print '(3i4)', ik((/ 1, 2, 3 /), flag=flag)
    x = (/ 1.0, 2.0, 3.0 /)
    call bump(x, by)
    print '(3f7.1)', x
    print '(2a9)', tagged((/ 'ab', 'cd' /), pre)
    x = real(ik((/ 4, 5, 6 /), k)) + 0.5
    print '(3f7.1)', x
  end subroutine
end module
module m8
  implicit none
  type pt
    real :: x, y
  end type
contains
  elemental real function d(p, o)
    type(pt), intent(in) :: p
    type(pt), intent(in), optional :: o
    if (present(o)) then
      d = abs(p%x - o%x) + abs(p%y - o%y)
    else
      d = abs(p%x) + abs(p%y)
    end if
  end function
  elemental real function w(x, k)
    real, intent(in) :: x
    integer(8), intent(in), optional :: k
    w = x
    if (present(k)) w = x * k
  end function
  elemental real(8) function wd(x, f)
    real(8), intent(in) :: x
    real(8), intent(in), optional :: f
    wd = x
    if (present(f)) wd = x * f
  end function
  subroutine go8(o, k, f)
    type(pt), intent(in), optional :: o
    integer(8), intent(in), optional :: k
    real(8), intent(in), optional :: f
    type(pt) :: ps(3) = (/ pt(1., 2.), pt(-3., 4.), pt(0., -1.) /)
    print '(3f7.2)', d(ps, o)
    print '(3f7.2)', w((/ 1., 2., 3. /), k)
    print '(3f7.2)', wd((/ 1d0, 2d0, 3d0 /), f)
  end subroutine
end module
program r2
  use m2
  use m8
  call go()
  call go((0.0, 1.0), 10, .true., 0.5, '+')
  call go(k=5, by=-1.0)
  call go8()
  call go8(pt(1., 1.), 3_8, 0.5d0)
end program

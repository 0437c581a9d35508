module mixmod
  implicit none
  type pt
    integer :: id
    real :: c(3)
  end type pt
  type labelled
    character(len=4) :: tag(2) = (/ 'aaaa', 'bbbb' /)
    type(pt) :: p = pt(0, 0.0)
  end type labelled
contains
  elemental character(len=3) function code(i)
    integer, intent(in) :: i
    write(code, '(i3.3)') mod(abs(i), 1000)
  end function code
  elemental real function ramp(x, lo, hi)
    real, intent(in) :: x, lo, hi
    ramp = min(max((x - lo) / (hi - lo), 0.0), 1.0)
  end function ramp
  subroutine inner(v, w, s)
    real, intent(inout), optional :: v(:)
    real, intent(in), optional :: w
    character(len=*), intent(out) :: s
    s = 'v:' // merge('y', 'n', present(v)) // ' w:' // merge('y', 'n', present(w))
    if (present(v) .and. present(w)) v = v * w
  end subroutine inner
  subroutine outer(s, v, w)
    character(len=*), intent(out) :: s
    real, intent(inout), optional :: v(:)
    real, intent(in), optional :: w
    call inner(v, w, s)
  end subroutine outer
  recursive integer function tri(n) result(r)
    integer, intent(in) :: n
    integer, save :: calls = 0
    calls = calls + 1
    if (n <= 1) then
      r = calls
      calls = 0
      r = 1 + 0 * r
    else
      r = n + tri(n - 1)
    end if
  end function tri
end module mixmod

program mix1
  use mixmod
  implicit none
  type(pt) :: pts(4)
  type(labelled) :: lb(3)
  integer :: i, j, a3(3, 4, 2), loc(2), ia(6)
  real :: x(8), y(8), m2(3, 4)
  character(len=3) :: codes(5)
  character(len=20) :: s
  complex :: z1, z2
  real :: empty(0)
  integer :: iempty(2:1)
  character(len=0) :: nothing

  pts = (/ (pt(i, (/ (real(i * 10 + j), j = 1, 3) /)), i = 1, 4) /)
  write(*,'(4(i2,3f5.0))') pts
  codes = code((/ 7, -42, 1234, 0, 999 /))
  write(*,'(5(a,1x))') codes
  lb(2)%tag(2)(2:4) = 'XYZ'
  lb(3) = lb(2)
  lb(3)%p = pts(3)
  write(*,'(3(a4,a4,i3,1x))') (lb(i)%tag, lb(i)%p%id, i = 1, 3)
  a3 = reshape((/ (mod(i * 37, 23), i = 1, 24) /), shape(a3))
  write(*,'(a,4i3)') 'maxloc dim1 mask', maxloc(a3(:, :, 2), dim=1, mask=a3(:, :, 2) > 5)
  loc = minloc(a3(:, :, 1), mask=a3(:, :, 1) > 10)
  write(*,'(a,2i3)') 'minloc masked  ', loc
  write(*,'(a,3i4)') 'sum dim3 row1  ', sum(a3(1, 1:3, :), dim=2)
  x = (/ (0.5 * i - 1.0, i = 1, 8) /)
  where (ramp(x, 0.0, 2.0) > 0.0 .and. ramp(x, 0.0, 2.0) < 1.0)
    y = ramp(x, 0.0, 2.0)
  elsewhere (x <= 0.0)
    y = -1.0
  elsewhere
    y = 2.0
  end where
  write(*,'(8f6.2)') y
  call outer(s)
  write(*,'(a)') s
  call outer(s, x(1:4), 2.0)
  write(*,'(a,4f6.2)') s, x(1:4)
  call outer(s, w=3.0)
  write(*,'(a)') s
  write(*,'(a,i5,i5)') 'tri', tri(10), tri(4)
  write(*,'(a,f10.4,f10.4,es12.4,en12.3)') 'edit', 0.0, -0.0001, 12345.678, 12345.678
  write(*,'(b12.10,1x,o6,1x,z8.6,1x,i0,1x,f0.3)') 37, 37, 48879, -12, 3.14159
  write(*,'(a,4f8.3)') 'modulo', modulo(-7.5, 2.0), mod(-7.5, 2.0), modulo(7.5, -2.0), sign(3.0, -1.0)
  write(*,'(a,i4,f10.6,es14.6)') 'model', exponent(10.0), fraction(10.0), scale(1.5, 4)
  write(*,'(a,2l2)') 'nearest', nearest(1.0, 1.0) > 1.0, nearest(1.0, -1.0) < 1.0
  write(*,'(a,3i4)') 'dim', dim(5, 3), dim(3, 5), dim(-3, -5)
  m2 = reshape((/ (real(i), i = 1, 12) /), (/ 3, 4 /))
  m2 = cshift(m2, (/ 1, -1, 2 /), dim=2)
  write(*,'(4f5.0)') (m2(i, :), i = 1, 3)
  write(*,'(4f5.0)') eoshift(m2, (/ 1, 0, -1, 2 /), boundary=(/ 0.5, 0.25, 0.125, 9.0 /), dim=1)
  z1 = (3.0, 4.0)
  z2 = (1.0, -2.0)
  write(*,'(a,2f8.4)') 'div', z1 / z2
  write(*,'(a,2f8.4)') 'pow', z1 ** 3
  write(*,'(a,2f8.4)') 'sqrt', sqrt(cmplx(-4.0, 0.0))
  write(*,'(a,2f8.4)') 'rpow', z2 ** 0.5
  write(*,'(a,f8.4)') 'abs', abs(z1)
  write(*,'(a,f6.1,i12,i4,i4)') 'empty', product(empty), maxval(iempty), size(iempty), minloc(iempty)
  write(*,'(a,i3,a,a,a)') 'len0', len(nothing), '[', nothing // 'x' // nothing, ']'
  ia = 0
  do i = 10, 1, -3
    ia(i/3+1) = i
  end do
  write(*,'(a,6i4,a,i4)') 'down', ia, ' after', i
  i = 0
  call mvbits(255, 2, 4, i, 3)
  write(*,'(a,i6,i12,i6)') 'bits', i, ishftc(1, -1, 5), ibits(-1, 3, 5)
end program mix1

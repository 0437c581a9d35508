! Calibration table read from stdin: a title line, a header of column
! names, then rows "x y sigma"; fits, outliers and a refit without them.
program calibrate
  use fitting
  implicit none
  integer, parameter :: maxn = 50
  real(rk) :: x(maxn), y(maxn), s(maxn), a, b, r2
  character(len=80) :: title, header, row
  character(len=10) :: names(3)
  integer :: n, ios, k, nout
  type(fit_result) :: quad, refit
  logical :: keep(maxn)
  real(rk), allocatable :: res(:)

  read (*, '(a)') title
  read (*, '(a)') header
  read (header, *) names
  n = 0
  do
    read (*, '(a)', iostat=ios) row
    if (ios /= 0) exit
    if (verify(row, ' ') == 0 .or. row(1:1) == '!') cycle
    n = n + 1
    read (row, *, iostat=ios) x(n), y(n), s(n)
    if (ios /= 0) then
      write (*, '(a, i0, a)') 'row ', n, ' unreadable: ' // trim(adjustl(row))
      n = n - 1
    end if
  end do
  write (*, '(a, " (", i0, " rows; ", 3(a, :, ", "), ")")') trim(title), n, (trim(names(k)), k = 1, 3)

  call line_fit(x(1:n), y(1:n), a, b, r2)
  write (*, '(a, f10.5, a, f10.5, a, f8.5)') 'line   a=', a, ' b=', b, ' r2=', r2
  call line_fit(x(1:n), y(1:n), a, b, r2, w=1 / s(1:n)**2)
  write (*, '(a, f10.5, a, f10.5, a, f8.5)') 'wline  a=', a, ' b=', b, ' r2=', r2

  quad = poly_fit(x(1:n), y(1:n), 2)
  write (*, '(a, 3es13.5, a, es10.3)') 'quad', quad%coef, ' rms', quad%rms
  allocate (res(n))
  res = residuals(quad, x(1:n), y(1:n))
  keep(1:n) = abs(res) < 2 * quad%rms
  nout = count(.not. keep(1:n))
  write (*, '(a, i0, a, 10i3)') 'outliers ', nout, ':', pack((/ (k, k = 1, n) /), .not. keep(1:n))
  write (*, '(a, f8.4, a, i0)') 'worst residual', maxval(abs(res)), ' at row ', maxloc(abs(res), 1)

  refit = poly_fit(x(1:n), y(1:n), 2, mask=keep(1:n))
  write (*, '(a, 3f11.6, a, es10.3, a, i0)') 'refit', refit%coef, ' rms', refit%rms, ' used ', refit%used
  write (*, '(a, 4f10.4)') 'at 0 2.5 5 10', poly_value(refit%coef(0), refit%coef(1), refit%coef(2), &
       (/ 0.0_rk, 2.5_rk, 5.0_rk, 10.0_rk /))
  write (*, '(a, l2)') 'refit better', refit%rms < quad%rms
  quad = refit
  refit%coef(0) = -1
  write (*, '(a, 2f10.5)') 'copy kept', quad%coef(0), refit%coef(0)
end program calibrate

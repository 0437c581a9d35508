! REAL(16) and COMPLEX(16) arrays, the model intrinsics of REAL(16),
! INTEGER(8) bit intrinsics, and reading values back.
module qkinds
  implicit none
  integer, parameter :: qp = selected_real_kind(30), i8 = selected_int_kind(18)
contains
  elemental real(qp) function qpoly(x)
    real(qp), intent(in) :: x
    qpoly = ((x - 1.0_qp) * x + 0.5_qp) * x - 0.125_qp
  end function qpoly
  recursive function qfact(n) result(f)
    integer, intent(in) :: n
    real(qp) :: f
    if (n <= 1) then
      f = 1.0_qp
    else
      f = n * qfact(n - 1)
    end if
  end function qfact
end module qkinds

program quad_model_arrays
  use qkinds
  implicit none
  real(qp) :: x(50), y(50), s, h, e, r
  complex(qp) :: z, roots(3), c(4), d, w
  integer :: i, it, j
  integer(i8) :: k8, m8
  character(len=60) :: buf
  real(qp) :: back

  do i = 1, 50
    x(i) = real(i, qp) / 7.0_qp
  end do
  y = qpoly(x)
  s = sum(y)
  write (*, '(a,es42.32)') 'sum poly:', s
  write (*, '(a,2f40.30)') 'min/max:', minval(y), maxval(y)
  write (*, '(a,i4)') 'maxloc:', maxloc(y, 1)
  y = x * x
  h = dot_product(x, y)
  write (*, '(a,f44.30)') 'dot:', h
  write (*, '(a,es44.33)') '30!:', qfact(30)
  e = 0.0_qp
  do i = 0, 40
    e = e + 1.0_qp / qfact(i)
  end do
  write (*, '(a,f38.34)') 'e series:', e
  write (*, '(a,l2)') 'e matches exp:', abs(e - exp(1.0_qp)) < 1.0e-32_qp

  ! the model of REAL(16)
  r = 1.0_qp
  write (*, '(a,es44.34)') 'nearest up:', nearest(r, 1.0_qp)
  write (*, '(a,es44.34)') 'spacing:', spacing(r)
  write (*, '(a,es44.34)') 'epsilon:', epsilon(r)
  write (*, '(a,3i7)') 'exponent:', exponent(r), exponent(1000.0_qp), exponent(0.001_qp)
  write (*, '(a,f40.34)') 'fraction:', fraction(1000.0_qp)
  write (*, '(a,es44.34)') 'scale:', scale(1.25_qp, -100)
  write (*, '(a,3i7)') 'digits/minexp/maxexp:', digits(r), minexponent(r), maxexponent(r)
  write (*, '(a,es20.10e4)') 'tiny:', tiny(r)
  write (*, '(a,es20.10e4)') 'huge:', huge(r)
  write (*, '(a,f36.30)') 'aint/anint:', aint(-2.75_qp) + anint(2.5_qp)
  write (*, '(a,f40.32)') 'mod/modulo:', mod(10.3_qp, 3.0_qp) + modulo(-10.3_qp, 3.0_qp)

  ! COMPLEX(16) Newton on z**3 = 1 from three starts
  roots = (/ (1.0_qp, 0.1_qp), (-0.6_qp, 0.9_qp), (-0.6_qp, -0.9_qp) /)
  do j = 1, 3
    z = roots(j)
    do it = 1, 80
      d = (z**3 - 1.0_qp) / (3.0_qp * z * z)
      z = z - d
      if (abs(d) < 1.0e-33_qp) exit
    end do
    roots(j) = z
    write (*, '(a,i1,2f38.33)') 'cube root ', j, z
  end do
  w = roots(1) + roots(2) + roots(3)
  write (*, '(a,l2)') 'sum zero:', abs(w) < 1.0e-32_qp
  c = (/ (1.0_qp, 2.0_qp), (3.0_qp, -1.0_qp), (0.5_qp, 0.25_qp), (-2.0_qp, 0.0_qp) /)
  write (*, '(a,2f20.15)') 'sum c:', sum(c)
  write (*, '(a,2f20.15)') 'prod c:', product(c)
  write (*, '(a,2f24.20)') 'sqrt c1:', sqrt(c(1))
  write (*, '(a,f24.20)') 'abs c2:', abs(c(2))
  write (*, '(a,2f24.20)') 'conjg/c:', conjg(c(1)) / c(2)

  ! write and read REAL(16) back
  write (buf, '(es45.34e4)') 1.0_qp / 3.0_qp
  read (buf, *) back
  write (*, '(a,a)') 'buf:', trim(adjustl(buf))
  write (*, '(a,l2)') 'read back:', abs(back - 1.0_qp / 3.0_qp) < 1.0e-33_qp
  buf = '0.1234567890123456789012345678901234E+05'
  read (buf, '(e45.34)') back
  write (*, '(a,f42.30)') 'read E:', back

  ! INTEGER(8) bits
  k8 = 123456789012345_i8
  write (*, '(a,i22)') 'k8:', k8
  write (*, '(a,3i22)') 'ibits k8:', ibits(k8, 0, 20), ibits(k8, 20, 20), ibits(k8, 40, 10)
  write (*, '(a,2i22)') 'ishftc k8:', ishftc(k8, 17), ishftc(k8, -5, 48)
  write (*, '(a,2i22)') 'ishft k8:', ishft(k8, 11), ishft(-1_i8, -60)
  m8 = 0_i8
  call mvbits(k8, 10, 30, m8, 33)
  write (*, '(a,i22)') 'mvbits k8:', m8
  write (*, '(a,z18,l2,l2)') 'z k8:', k8, btest(k8, 46), btest(k8, 47)
  write (*, '(a,i22)') 'not/iand k8:', iand(not(k8), 1099511627775_i8)
  write (*, '(a,i22)') 'int8 arith:', k8 * 37_i8 / 11_i8 - mod(k8, 1000003_i8)
end program quad_model_arrays

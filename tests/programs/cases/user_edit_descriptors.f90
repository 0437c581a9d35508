program edit_descriptors
  implicit none
  integer :: i
  integer(8) :: big
  real(8) :: x
  real :: r
  write (*, '(i0, 1x, i0, 1x, i0)') 0, -17, 123456789
  write (*, '(i6.4, i6.4, i3)') 42, -42, 1000
  write (*, '(b12, 1x, o8, 1x, z6)') 37, 37, 255
  write (*, '(b12.10, 1x, o8.5, 1x, z6.4)') 5, 8, 171
  write (*, '(z8, 1x, z8)') -1, huge(i)
  big = 1234567890123_8
  write (*, '(i20, 1x, z16)') big, big
  x = 1234.5678d0
  write (*, '(f12.4, f12.0, f6.1, f5.1)') x, x, 0.05d0, 99.96d0
  write (*, '(e14.6, e12.3e3, d14.5)') x, x, x
  write (*, '(es14.5, en14.5)') x, x
  write (*, '(es12.3, en12.3)') 0.000123d0, 0.000123d0
  write (*, '(g12.4, g12.4, g12.4, g12.4)') 0.01d0, 1.0d0, 999.9d0, 1.0d6
  write (*, '(g14.6e3)') 1.0d-10
  write (*, '(sp, f8.2, ss, f8.2, s, f8.2)') 1.5d0, 1.5d0, -1.5d0
  write (*, '(1p, e12.4, 0p, e12.4, 2p, f10.3)') x, x, 0.5d0
  write (*, '(f8.3, "|", 3x, "|", t5, "T", tr2, "R")') 2.0d0
  write (*, '(3(i2, :, ","), "end")') 1, 2
  write (*, '(2(a, i2, /), "done")') 'a', 1, 'b', 2
  write (*, '(l3, l1, a3)') .true., .false., 'xyzw'
  write (*, '(a6, "|", a2, "|")') 'abc', 'abcdef'
  r = 0.1
  write (*, '(f10.7, e15.7)') r, r
  write (*, '(i4)') 12345
  write (*, '(f4.1)') 123.45d0
  write (*, '(e8.2)') 1.0d-100
end program edit_descriptors

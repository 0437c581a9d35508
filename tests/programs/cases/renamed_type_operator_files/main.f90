! A type renamed on USE (pt => point) as components and array components of
! another module's types, passed to a third module's procedures; operators
! .dot., + and == defined for it and extended for a second type in the other
! module, both visible in the program; a named constant of the renamed type.
program main
  use geom_a
  use ops_c
  implicit none
  type(poly) :: ps(3)
  type(seg) :: s1, s2, s3
  type(point) :: p
  integer :: i, k
  do i = 1, 3
    ps(i)%n = i + 1
    do k = 1, 4
      ps(i)%v(k) = point(real(i), real(k))
    end do
  end do
  call centre(ps, 3)
  do i = 1, 3
    print '(2f8.2)', ps(i)%c%x, ps(i)%c%y
  end do
  print '(f10.2)', total(ps)
  s1 = seg(point(1., 2.), point(3., 4.))
  s2 = seg(point(1., 1.), point(1., 1.))
  s3 = s1 + s2
  print '(4f6.1)', s3%p%x, s3%p%y, s3%q%x, s3%q%y
  print '(f8.2)', s1 .dot. s2
  print *, s3 == s1 + s2, s3 == s1, point(1.,2.) == s1%p
  p = point(1.,2.) + point(3.,4.)
  print '(2f6.1, f8.2)', p%x, p%y, p .dot. p
  print '(2f6.1)', origin%x, origin%y
end program

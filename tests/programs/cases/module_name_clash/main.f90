! Both modules used whole: the names they share (iterations, state,
! setup) are never referenced here, so the program is valid; a rename
! reaches one module's own.
program module_name_clash
  use newton
  use bisect
  use bisect, only: bits => iterations
  implicit none
  real :: r1, r2
  r1 = newton_root(2.0)
  r2 = bisect_root(2.0)
  print '(2f10.6,i4)', r1, r2, bits
  call report()
contains
  subroutine report()
    print '(a,f8.5)', 'gap ', abs(r1 - r2)
    print '(2f10.6)', newton_root(9.0), bisect_root(9.0)
  end subroutine
end program

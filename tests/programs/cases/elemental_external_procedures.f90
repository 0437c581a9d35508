! External elemental procedures through an interface block, and elemental
! references as WHERE masks, in IF conditions and as MERGE arguments.
elemental real function ext(x, y)
  real, intent(in) :: x, y
  ext = x - y
end function
elemental logical function positive(x)
  real, intent(in) :: x
  positive = x > 0
end function
elemental subroutine exts(x, y)
  real, intent(inout) :: x
  real, intent(in) :: y
  x = x * y
end subroutine
program elemental_external_procedures
  implicit none
  interface
    elemental real function ext(x, y)
      real, intent(in) :: x, y
    end function
    elemental logical function positive(x)
      real, intent(in) :: x
    end function
    elemental subroutine exts(x, y)
      real, intent(inout) :: x
      real, intent(in) :: y
    end subroutine
  end interface
  real :: a(3), b(3), v(4), w(4)
  a = (/ 5., 6., 7. /)
  b = ext(a, 1.0)
  print '(3f7.2)', b, ext(2.0, a)
  call exts(a, b)
  print '(3f7.2)', a
  v = (/ -1., 2., -3., 4. /)
  w = 0
  where (positive(v)) w = ext(v, -v)
  print '(4f7.2)', w
  if (any(positive(v))) print '(a)', 'some positive'
  if (.not. all(positive(v))) print '(a)', 'not all positive'
  print '(4f7.2)', merge(ext(v, 1.0), v, positive(v))
end program

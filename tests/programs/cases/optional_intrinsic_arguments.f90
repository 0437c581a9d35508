! Intrinsics given an OPTIONAL dummy that may be absent: the absent
! argument behaves as if it had not been written.
program optional_intrinsic_arguments
  implicit none
  call s(1.0)
  call s(1.0, 2.0)
  call t('banana', 'an')
  call t('banana', 'an', .true.)
  call u(5)
  call u(5, 4)
  call m(2, 7)
  call m(2, 7, 9)
contains
  subroutine s(x, y)
    real :: x
    real, optional :: y
    complex :: c
    double complex :: d
    c = cmplx(x, y)
    d = dcmplx(x, y)
    print '(L2,2F11.8,2F11.8,F11.8)', present(y), c, d, max(x, 3.0, y)
  end subroutine
  subroutine t(s1, s2, back)
    character(*) :: s1, s2
    logical, optional :: back
    print '(I3)', index(s1, s2, back)
  end subroutine
  subroutine u(i, n)
    integer :: i
    integer, optional :: n
    print '(I6)', ishftc(i, 3, n)
  end subroutine
  subroutine m(i, j, k)
    integer :: i, j
    integer, optional :: k
    print '(2I4)', max(i, j, k), min(i, j, k)
  end subroutine
end program

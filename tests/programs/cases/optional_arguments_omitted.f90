! OPTIONAL arguments omitted in the middle of the list: PRESENT sees the
! zero address, and the CHARACTER lengths after an omitted one stay right.
program main
  interface
    subroutine s(a, b, c)
      integer, optional :: a, b
      integer :: c
    end subroutine
    subroutine t(a, b, c)
      character(*), optional :: a, b
      character(*) :: c
    end subroutine
  end interface
  call s(1, c=3)
  call s(c=4)
  call s(5, 6, 7)
  call t('xy', c='hello')
  call t(c='abc', b='q')
end program

subroutine s(a, b, c)
  integer, optional :: a, b
  integer :: c
  print '(l1,1x,l1,1x,i0)', present(a), present(b), c
end subroutine

subroutine t(a, b, c)
  character(*), optional :: a, b
  character(*) :: c
  character(8) :: buf
  buf = c
  print '(l1,1x,l1,1x,i0,1x,a)', present(a), present(b), len(c), buf
  if (present(b)) print '(i0)', len(b)
end subroutine

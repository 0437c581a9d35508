! One THREADPRIVATE COMMON block of two sizes: the block keeps the size the
! main program gave it first; the larger declaration is message 1038 (once),
! and its member past that size is neither loaded nor stored.
program omp_threadprivate_sizes
  integer :: a, b
  common /tb/ a, b
!$omp threadprivate(/tb/)
  a = 1
  b = 2
  call grow()
  call grow()
  print '(2i4)', a, b
end program

subroutine grow()
  integer :: a, b, c
  common /tb/ a, b, c
!$omp threadprivate(/tb/)
  a = a + 10
  b = b + 20
  c = 5
end subroutine

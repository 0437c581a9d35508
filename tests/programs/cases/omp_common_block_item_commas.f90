! In a clause's list a COMMON block's closing slash is followed by a comma
! or the closing parenthesis: a name or a constant after it is refused,
! not dropped from the list.
program omp_common_block_item_commas
  integer :: a, b
  common /c/ a
  common /d/ b
!$omp parallel private(/c/ b)
!$omp end parallel
!$omp parallel private(/c/, b) shared(/d/)
!$omp end parallel
!$omp parallel firstprivate(/c/ 5)
!$omp end parallel
!$omp parallel shared(/c/ , /d/ )
!$omp end parallel
  print *, a, b
end program omp_common_block_item_commas

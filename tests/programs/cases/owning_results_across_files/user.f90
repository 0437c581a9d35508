program owning_results_across_files
  use result_boxes_files
  implicit none
  type(box) :: c(3), g(2, 2)
  integer :: n
  n = 3
  c = make(n)
  print *, c(3)%k, c(3)%v, c(1)%v
  call show(make(2))
  g = grid(2, 2)
  print *, g%k, allocated(g(2, 2)%v)
end program owning_results_across_files

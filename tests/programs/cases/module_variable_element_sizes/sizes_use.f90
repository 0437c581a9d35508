subroutine only_some()
  use sizes_m, only: by_element, sized => by_component
  implicit none
  print *, size(by_element(2)), size(sized())
end subroutine

program use_sizes
  use sizes_m
  implicit none
  integer :: v(4)
  print *, size(by_element(1)), sum(by_element(3))
  print *, size(by_constant()), sum(by_constant())
  print *, size(by_component()), sum(by_component())
  print *, size(by_deep()), sum(by_deep())
  print *, size(by_hidden(1, 2)), sum(by_hidden(2, 2))
  print *, len(text(1)), '[', text(2), ']'
  call only_some()
  dims(2) = 6
  cfg%n = 2
  deep%inner%w = 1
  call grow()
  print *, size(by_constant()), size(by_component()), size(by_deep()), size(by_hidden(2, 1))
  print *, len(text(2))
  call only_some()
  v = by_element(3)
  print *, v
end program

! The interface bodies reach the program by three paths: one specific each.
program bodies_paths
  use shapes
  use more_shapes
  use plain_shapes, only: area, operator(.grow.)
  implicit none
  type(box) :: b
  b = box(2.0, 3.0) .grow. 2.0
  print '(4f8.2, i5)', b, area(b), area(1.5), area(4)
  call inner
contains
  subroutine inner
    use plain_shapes
    print '(2f8.2)', area(box(1.0, 0.5) .grow. 3.0), area(2.0)
  end subroutine inner
end program bodies_paths

! Passes both on unchanged.
module plain_shapes
  use shapes
end module plain_shapes
